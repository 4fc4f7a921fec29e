/*
 * Tests the Game model: seating players, the item catalogue, units moving between the market and
 * the seats, starting settings, turn order and removing players. Units sit in one list, each
 * holding a kind index into itemKinds and an owner, where 0 is the market and any other value is a
 * seat number. All units of a kind share that kind's price. A randomized test replays every change
 * on a plain list of owners and compares after each step. The removal tests build a four-seat game
 * with units and gifts, then compare the state by player name before and after a removal, since
 * seat numbers shift.
 */
#include "model/game.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/string_io.hpp"
#include "support/game_fixtures.hpp"
#include "support/invariants.hpp"

namespace rerizev {
namespace {

using testing::ownersOf;

// The label is the seat number, a dot and a space before the name exactly as given, so the leading
// space of " Bea" gives two spaces in "2.  Bea".
TEST(Registering, NumbersPlayersBySeatAndKeepsTheNameInTheLabel) {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer(" Bea");
  game.addPlayer("Cid Ek");
  ASSERT_EQ(game.players.size(), 3u);
  const std::pair<std::string, std::string> expected[] = {
      {"Aino", "1. Aino"}, {" Bea", "2.  Bea"}, {"Cid Ek", "3. Cid Ek"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.players[i].name(), expected[i].first);
    EXPECT_EQ(game.players[i].label(), expected[i].second);
    EXPECT_EQ(game.players[i].number(), i + 1);
    EXPECT_EQ(game.players[i].debt(), 0u);
  }
}

TEST(Catalogue, ItemNamesMatchExactly) {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer("Bea");
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Tuoli", 5, 100, 30);
  // setOwner takes a unit index and a seat number: the Tuoli unit (index 1) goes to seat 2, which
  // leaves no market unit of that name.
  game.setOwner(1, 2);
  EXPECT_TRUE(game.hasItemNamed("Kampa"));
  EXPECT_TRUE(game.hasItemNamed("Tuoli"));  // owned units count too
  // Names must match byte for byte: a different case, a prefix, padding or an empty string all
  // miss, in both lookups.
  for (std::string_view other : {"kampa", "KAMPA", "Kamp", "Kampa ", " Kampa", ""}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(game.hasItemNamed(other));
    EXPECT_FALSE(game.findKind(other).has_value());
  }
  // findKind returns the kind's index in itemKinds, here 1 because Tuoli was the second distinct
  // name added.
  EXPECT_EQ(game.findKind("Tuoli"), 1u);
  // addItem's arguments after the name are the floor, the ceiling and the price, in that order.
  const ItemKind& added = game.itemKinds[0];
  EXPECT_EQ(added.priceFloor(), 1u);
  EXPECT_EQ(added.priceCeiling(), 25u);
  EXPECT_EQ(added.price(), 3u);
  EXPECT_EQ(game.units()[0].owner, 0u);
}

// A name already in the catalogue adds a unit to the existing kind, so the second "Viivotin" joins
// kind 0. "kampa" differs from "Kampa" in case and gets a kind of its own.
TEST(Catalogue, KindsAreListedInOrderOfTheirFirstUnitAndShareTheirPrices) {
  Game game;
  game.addPlayer("Aino");
  game.addItem("Viivotin", 1, 25, 5);
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Viivotin", 1, 25, 5);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("kampa", 2, 20, 9);
  game.setOwner(1, 1);
  // addUnits(0, 2) appends two kind-0 units at the end, as units 5 and 6, which brings kind 0 to 4
  // units.
  game.addUnits(0, 2);
  ASSERT_EQ(game.itemKinds.size(), 4u);
  const std::string names[] = {"Viivotin", "Kampa", "Tuoli", "kampa"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(game.itemKinds[i].name(), names[i]);
  const std::uint32_t kindOfUnit[] = {0, 1, 0, 2, 3, 0, 0};
  ASSERT_EQ(game.units().size(), std::size(kindOfUnit));
  for (std::size_t i = 0; i < std::size(kindOfUnit); ++i) {
    EXPECT_EQ(game.units()[i].kind, kindOfUnit[i]) << "unit " << i;
  }
  const std::uint32_t unitsOfKind[] = {4, 1, 1, 1};
  for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(game.unitCount(k), unitsOfKind[k]);

  // A price change of a kind is every unit's, owned or not.
  game.itemKinds[1].setPrice(7);
  // Unit 1 is the only Kampa and seat 1 owns it, so the new price 7 shows through kindOf and is
  // seat 1's whole holdings value.
  EXPECT_EQ(game.kindOf(game.units()[1]).price(), 7u);
  EXPECT_EQ(game.holdingsValueOf(1), 7u);

  // A new name still gets the next kind index, 4, after units were appended.
  game.addItem("Pallo", 1, 100, 10);
  ASSERT_EQ(game.itemKinds.size(), 5u);
  EXPECT_EQ(game.itemKinds[4].name(), "Pallo");
}

// Buying, selling, setting owners and removals in random order, each
// checked against a plain list of owners searched from the start, as the
// game's rules describe them: the first market unit of a kind, the player's
// first unit of a kind, the offer and the holdings in order of first units.
TEST(UnitsChangingHands, FollowTheOrderOfTheUnitsWhateverTheHistory) {
  // The fixed seed makes every run replay the same 4000 steps.
  std::mt19937 draw(7);
  // below(n) draws uniformly from 0 to n - 1, so n must not be 0.
  const auto below = [&draw](std::size_t n) {
    return static_cast<std::uint32_t>(
        std::uniform_int_distribution<std::size_t>(0, n - 1)(draw));
  };
  Game game;
  std::vector<Unit> expected;  // the plain list: kind and owner of every unit
  for (int seat = 0; seat < 6; ++seat) game.addPlayer(std::string("P").append(std::to_string(seat)));
  game.start(GameSettings{});
  const char* names[] = {"Kampa", "Tuoli", "Pallo", "Kirja"};
  // firstOf returns the index of the first unit of that kind and owner, or the list's size when
  // there is none. The branches use that value to skip an action that has nothing to act on.
  const auto firstOf = [&expected](std::uint32_t kind, std::uint32_t owner) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i].kind == kind && expected[i].owner == owner) return i;
    }
    return expected.size();
  };
  // Actions 0-1 add a unit, 2-4 buy, 5-7 return, and 8 sets an owner. Action 9 removes a player,
  // but only in 1 of 40 draws and only while at least two seats remain.
  for (int step = 0; step < 4000; ++step) {
    const std::uint32_t seats = static_cast<std::uint32_t>(game.players.size());
    const std::uint32_t action = below(10);
    // While no kind exists, every step adds one, so the kind draws below always have something to
    // pick.
    if (action < 2 || game.itemKinds.empty()) {
      const std::uint32_t k = below(4);
      game.addItem(names[k], 1, 100, 10 + k);
      expected.push_back({*game.findKind(names[k]), 0});
    } else if (action < 5 && seats > 0) {
      const std::uint32_t kind = below(game.itemKinds.size());
      const std::uint32_t seat = 1 + below(seats);
      const std::size_t first = firstOf(kind, 0);
      // A skipped action also skips this step's comparisons, because continue jumps past them.
      if (first == expected.size()) continue;
      game.buyFirstMarketUnit(kind, seat);
      expected[first].owner = seat;
    } else if (action < 8 && seats > 0) {
      const std::uint32_t kind = below(game.itemKinds.size());
      const std::uint32_t seat = 1 + below(seats);
      const std::size_t first = firstOf(kind, seat);
      if (first == expected.size()) continue;
      game.returnFirstOwnedUnit(kind, seat);
      expected[first].owner = 0;
    } else if (action == 8 && !expected.empty()) {
      const std::size_t unit = below(expected.size());
      // The owner is drawn from 0 to seats, so the market is a possible owner.
      const std::uint32_t owner = below(seats + 1);
      game.setOwner(unit, owner);
      expected[unit].owner = owner;
    } else if (action == 9 && seats > 1 && below(40) == 0) {
      const std::uint32_t seat = 1 + below(seats);
      // removePlayer takes a 0-based index, while owners are 1-based seat numbers.
      game.removePlayer(seat - 1);
      // The seat's units go to the market and every higher seat moves down one. For example,
      // removing seat 2 of 4 turns owners 2, 3 and 4 into 0, 2 and 3.
      for (Unit& unit : expected) {
        if (unit.owner == seat) unit.owner = 0;
        if (unit.owner > seat) --unit.owner;
      }
    }
    ASSERT_EQ(ownersOf(game),
              [&] {
                std::vector<std::uint32_t> owners;
                for (const Unit& unit : expected) owners.push_back(unit.owner);
                return owners;
              }())
        << "step " << step;
    // A check result other than nullopt fails the step.
    ASSERT_EQ(testing::GameInvariants().check(game), std::nullopt) << "step " << step;
  }
}

TEST(Starting, GivesEveryoneTheStartMoneyAndSetsRoundAndTurn) {
  Game game;
  for (const char* name : {"Aino", "Bea", "Cid"}) game.addPlayer(name);
  // The aggregate fields are, in order, start money 120, winning sum 3000, interest rate 7, max
  // buy 3, max sell 4 and max loan 500, which the checks below read back.
  game.start(GameSettings{120, 3000, 7, 3, 4, 500});
  EXPECT_EQ(game.round, 1u);
  EXPECT_EQ(game.turn, 1u);
  EXPECT_EQ(game.startMoney, 120u);
  EXPECT_EQ(game.winningSum, 3000u);
  EXPECT_EQ(game.interestRate, 7u);
  EXPECT_EQ(game.maxBuy, 3u);
  EXPECT_EQ(game.maxSell, 4u);
  EXPECT_EQ(game.maxLoan, 500u);
  for (const Player& player : game.players) EXPECT_EQ(player.money(), 120u);
}

TEST(Starting, DefaultSettings) {
  const GameSettings settings;
  EXPECT_EQ(settings.startMoney, 50u);
  EXPECT_EQ(settings.winningSum, 1000u);
  EXPECT_EQ(settings.interestRate, 10u);
  EXPECT_EQ(settings.maxBuy, 10u);
  EXPECT_EQ(settings.maxSell, 10u);
  EXPECT_EQ(settings.maxLoan, 1000u);
}

TEST(Turns, GoRoundTheSeatsAndCountRounds) {
  Game game;
  for (const char* name : {"Aino", "Bea", "Cid"}) game.addPlayer(name);
  game.start(GameSettings{});
  // Each pair is the (turn, round) after one more advanceTurn. The turn wraps from 3 to 1, and the
  // round counts up at exactly that point.
  const std::pair<std::uint32_t, std::uint32_t> expected[] = {{2, 1}, {3, 1}, {1, 2},
                                                              {2, 2}, {3, 2}, {1, 3}};
  for (const auto& [turn, round] : expected) {
    game.advanceTurn();
    EXPECT_EQ(game.turn, turn);
    EXPECT_EQ(game.round, round);
    EXPECT_EQ(game.currentPlayer().number(), turn);
  }

  // With a single seat, every advance starts a new round.
  Game alone;
  alone.addPlayer("Aino");
  alone.start(GameSettings{});
  alone.advanceTurn();
  EXPECT_EQ(alone.turn, 1u);
  EXPECT_EQ(alone.round, 2u);
}

// Four seated players with units and gifts among them, so that a removal
// shows whether everybody keeps exactly what was theirs.
Game fourPlayersTrading() {
  // Units 0 to 14 alternate between Kampa at 10 and Tuoli at 11, each added by name and given an
  // owner right away.
  Game game;
  for (const char* name : {"Aino", "Bea", "Cid", "Dan"}) game.addPlayer(name);
  game.start(GameSettings{});
  // Unit i is owned by seat i % 5 (0: the market).
  for (std::uint32_t i = 0; i < 15; ++i) {
    game.addItem(i % 2 == 0 ? "Kampa" : "Tuoli", 1, 1000, i % 2 == 0 ? 10 : 11);
    game.setOwner(game.units().size() - 1, i % 5);
  }
  // Everyone has received from everyone else.
  for (std::uint32_t to = 1; to <= 4; ++to) {
    for (std::uint32_t from = 1; from <= 4; ++from) {
      // The gift from seat from to seat to is 10 * from + to, so 23 is Bea's gift to Cid.
      if (from != to) game.players[to - 1].receiveSponsorship(10 * from + to, from);
    }
  }
  return game;
}

// Which player (by name) owns each unit; "" for the market.
std::vector<std::string> ownerNames(const Game& game) {
  std::vector<std::string> names;
  for (const Unit& unit : game.units()) {
    // Seat n is players[n - 1]. at() throws for a seat with no player, which fails the test.
    names.push_back(unit.owner == 0 ? "" : game.players.at(unit.owner - 1).name());
  }
  return names;
}

// Per recipient name, the gifts received as (giver name, amount).
using Gifts = std::map<std::string, std::vector<std::pair<std::string, std::uint32_t>>>;

Gifts giftNames(const Game& game) {
  Gifts gifts;
  for (const Player& player : game.players) {
    auto& list = gifts[player.name()];
    for (const Sponsorship& record : player.sponsors()) {
      // The sponsor field is a seat number, so the giver is players[sponsor - 1].
      list.emplace_back(game.players.at(record.sponsor - 1).name(), record.amount);
    }
  }
  return gifts;
}

class RemovingAPlayer : public ::testing::Test {
 protected:
  // Each TEST_F gets a fresh copy of the four-seat game.
  Game game = fourPlayersTrading();
};

TEST_F(RemovingAPlayer, FromSeatTwoOfFourSendsItsUnitsToTheMarketAndMovesTheRestUp) {
  // borrow adds 300 to both Cid's money and debt, as the checks below confirm.
  game.players[2].borrow(300);
  game.removePlayer(1);

  ASSERT_EQ(game.players.size(), 3u);
  const std::string labels[] = {"1. Aino", "2. Cid", "3. Dan"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(game.players[i].number(), i + 1);
    EXPECT_EQ(game.players[i].label(), labels[i]);
  }
  // Unit owners were 0,1,2,3,4 repeating; seat 2 went back to the market.
  const std::uint32_t owners[] = {0, 1, 0, 2, 3};
  // Unit i was owned by seat i % 5. Removing seat 2 turns the owner pattern 0,1,2,3,4 into
  // 0,1,0,2,3.
  for (std::size_t i = 0; i < game.units().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.units()[i].owner, owners[i % 5]);
  }
  // Cid keeps its account, Bea's gift included; Bea's record is gone and
  // Dan's now names seat 3.
  const Player& cid = game.players[1];
  // Cid's money is the start money 50, plus the gifts from Aino 13, Bea 23 and Dan 43, plus the
  // loan. Bea's 23 stays in cash even though her record is dropped.
  EXPECT_EQ(cid.money(), 50u + 13 + 23 + 43 + 300);
  EXPECT_EQ(cid.debt(), 300u);
  ASSERT_EQ(cid.sponsors().size(), 2u);
  EXPECT_EQ(cid.sponsors()[0].sponsor, 1u);
  EXPECT_EQ(cid.sponsors()[0].amount, 13u);
  // The gift from Dan, formerly seat 4, is now recorded under seat 3.
  EXPECT_EQ(cid.sponsors()[1].sponsor, 3u);
  EXPECT_EQ(cid.sponsors()[1].amount, 43u);

  // Every number shown selects the player it shows.
  StringOutput list;
  // Dan now sits at index 2. His list shows Aino's 14 and Cid's 34 under their new numbers, and
  // Bea's 24 is gone.
  game.players[2].printSponsorList(list, game.players);
  EXPECT_EQ(list.str(), "    1. Aino (14 e)\n    2. Cid (34 e)\n");
}

TEST_F(RemovingAPlayer, AnySeatLeavesTheOthersExactlyTheirHoldingsAndGifts) {
  // Each pass builds its own game, so one removal does not affect the next.
  for (std::size_t removed = 0; removed < 4; ++removed) {
    SCOPED_TRACE(::testing::Message() << "removing seat " << removed + 1);
    Game g = fourPlayersTrading();
    const std::string leaving = g.players[removed].name();

    // The expectations are keyed by name, taken before the removal renumbers the seats.
    std::vector<std::string> ownersBefore = ownerNames(g);
    for (std::string& owner : ownersBefore) {
      if (owner == leaving) owner = "";  // back to the market
    }
    auto giftsBefore = giftNames(g);
    giftsBefore.erase(leaving);
    for (auto& [recipient, gifts] : giftsBefore) {
      std::erase_if(gifts, [&](const auto& gift) { return gift.first == leaving; });
    }
    // Each remaining player's money and holdings value must come out unchanged.
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> accountsBefore;
    for (const Player& p : g.players)
      accountsBefore[p.name()] = {p.money(), g.holdingsValueOf(p.number())};
    accountsBefore.erase(leaving);

    g.removePlayer(removed);

    ASSERT_EQ(g.players.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(g.players[i].number(), i + 1);
      EXPECT_EQ(g.players[i].label(), std::to_string(i + 1) + ". " + g.players[i].name());
    }
    ASSERT_EQ(testing::GameInvariants().check(g), std::nullopt);
    for (const Player& p : g.players) {
      for (const Sponsorship& record : p.sponsors()) {
        // Every remaining sponsor number must name one of the three remaining seats.
        ASSERT_GE(record.sponsor, 1u);
        ASSERT_LE(record.sponsor, 3u);
      }
    }
    EXPECT_EQ(ownerNames(g), ownersBefore);
    EXPECT_EQ(giftNames(g), giftsBefore);
    for (const Player& p : g.players) {
      SCOPED_TRACE(p.name());
      EXPECT_EQ(p.money(), accountsBefore.at(p.name()).first);
      EXPECT_EQ(g.holdingsValueOf(p.number()), accountsBefore.at(p.name()).second);
    }
  }
}

TEST_F(RemovingAPlayer, TheLastPlayerLeavingSendsEveryOwnedUnitToTheMarket) {
  // Removing index 0 four times empties the seats from the front.
  for (int i = 0; i < 4; ++i) game.removePlayer(0);
  EXPECT_TRUE(game.players.empty());
  for (const Unit& unit : game.units()) EXPECT_EQ(unit.owner, 0u);
  EXPECT_EQ(testing::GameInvariants().check(game), std::nullopt);
}

}  // namespace
}  // namespace rerizev
