#include "model/game.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rerizev {
namespace {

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
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Tuoli", 5, 100, 30);
  game.items[1].setOwner(2);
  EXPECT_TRUE(game.hasItemNamed("Kampa"));
  EXPECT_TRUE(game.hasItemNamed("Tuoli"));  // owned units count too
  for (std::string_view other : {"kampa", "KAMPA", "Kamp", "Kampa ", " Kampa", ""}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(game.hasItemNamed(other));
  }
  const Item& added = game.items[0];
  EXPECT_EQ(added.priceFloor(), 1u);
  EXPECT_EQ(added.priceCeiling(), 25u);
  EXPECT_EQ(added.price(), 3u);
  EXPECT_EQ(added.owner(), 0u);
}

TEST(Catalogue, KindsListHoldsTheFirstUnitOfEachNameInOrder) {
  Game game;
  game.addItem("Viivotin", 1, 25, 5);
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Viivotin", 1, 25, 5);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("kampa", 2, 20, 9);
  game.items[1].setOwner(1);
  game.items[1].setPrice(7);  // the first Kampa unit, owned, now cheaper
  game.rebuildItemKinds();
  game.rebuildItemKinds();  // from scratch, never appended to
  ASSERT_EQ(game.itemKinds.size(), 4u);
  const std::string names[] = {"Viivotin", "Kampa", "Tuoli", "kampa"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(game.itemKinds[i].name(), names[i]);
  EXPECT_EQ(game.itemKinds[1].price(), 7u);

  // A copy: later changes show only after the next rebuild.
  game.addItem("Pallo", 1, 100, 10);
  game.items[0].setPrice(20);
  EXPECT_EQ(game.itemKinds.size(), 4u);
  EXPECT_EQ(game.itemKinds[0].price(), 5u);
  game.rebuildItemKinds();
  ASSERT_EQ(game.itemKinds.size(), 5u);
  EXPECT_EQ(game.itemKinds[4].name(), "Pallo");
  EXPECT_EQ(game.itemKinds[0].price(), 20u);
}

TEST(Starting, GivesEveryoneTheStartMoneyAndSetsRoundAndTurn) {
  Game game;
  for (const char* name : {"Aino", "Bea", "Cid"}) game.addPlayer(name);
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
  const std::pair<std::uint32_t, std::uint32_t> expected[] = {{2, 1}, {3, 1}, {1, 2},
                                                              {2, 2}, {3, 2}, {1, 3}};
  for (const auto& [turn, round] : expected) {
    game.advanceTurn();
    EXPECT_EQ(game.turn, turn);
    EXPECT_EQ(game.round, round);
    EXPECT_EQ(game.currentPlayer().number(), turn);
  }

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
  Game game;
  for (const char* name : {"Aino", "Bea", "Cid", "Dan"}) game.addPlayer(name);
  game.start(GameSettings{});
  // Unit i is owned by seat i % 5 (0: the market).
  for (std::uint32_t i = 0; i < 15; ++i) {
    game.addItem(i % 2 == 0 ? "Kampa" : "Tuoli", 1, 1000, 10 + i);
    game.items.back().setOwner(i % 5);
  }
  // Everyone has received from everyone else.
  for (std::uint32_t to = 1; to <= 4; ++to) {
    for (std::uint32_t from = 1; from <= 4; ++from) {
      if (from != to) game.players[to - 1].receiveSponsorship(10 * from + to, from);
    }
  }
  return game;
}

// Which player (by name) owns each unit; "" for the market.
std::vector<std::string> ownerNames(const Game& game) {
  std::vector<std::string> names;
  for (const Item& item : game.items) {
    names.push_back(item.owner() == 0 ? "" : game.players.at(item.owner() - 1).name());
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
      list.emplace_back(game.players.at(record.sponsor - 1).name(), record.amount);
    }
  }
  return gifts;
}

class RemovingAPlayer : public ::testing::Test {
 protected:
  Game game = fourPlayersTrading();
};

TEST_F(RemovingAPlayer, FromSeatTwoOfFourSendsItsUnitsToTheMarketAndMovesTheRestUp) {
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
  for (std::size_t i = 0; i < game.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.items[i].owner(), owners[i % 5]);
  }
  // Cid keeps its account, Bea's gift included; Bea's record is gone and
  // Dan's now names seat 3.
  const Player& cid = game.players[1];
  EXPECT_EQ(cid.money(), 50u + 13 + 23 + 43 + 300);
  EXPECT_EQ(cid.debt(), 300u);
  ASSERT_EQ(cid.sponsors().size(), 2u);
  EXPECT_EQ(cid.sponsors()[0].sponsor, 1u);
  EXPECT_EQ(cid.sponsors()[0].amount, 13u);
  EXPECT_EQ(cid.sponsors()[1].sponsor, 3u);
  EXPECT_EQ(cid.sponsors()[1].amount, 43u);

  // Every number shown selects the player it shows.
  std::ostringstream list;
  game.players[2].printSponsorList(list, game.players);
  EXPECT_EQ(list.str(), "    1. Aino (14 e)\n    2. Cid (34 e)\n");
}

TEST_F(RemovingAPlayer, AnySeatLeavesTheOthersExactlyTheirHoldingsAndGifts) {
  for (std::size_t removed = 0; removed < 4; ++removed) {
    SCOPED_TRACE(::testing::Message() << "removing seat " << removed + 1);
    Game g = fourPlayersTrading();
    const std::string leaving = g.players[removed].name();

    std::vector<std::string> ownersBefore = ownerNames(g);
    for (std::string& owner : ownersBefore) {
      if (owner == leaving) owner = "";  // back to the market
    }
    auto giftsBefore = giftNames(g);
    giftsBefore.erase(leaving);
    for (auto& [recipient, gifts] : giftsBefore) {
      std::erase_if(gifts, [&](const auto& gift) { return gift.first == leaving; });
    }
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> accountsBefore;
    for (const Player& p : g.players)
      accountsBefore[p.name()] = {p.money(), p.holdingsValue(g.items)};
    accountsBefore.erase(leaving);

    g.removePlayer(removed);

    ASSERT_EQ(g.players.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(g.players[i].number(), i + 1);
      EXPECT_EQ(g.players[i].label(), std::to_string(i + 1) + ". " + g.players[i].name());
    }
    for (const Item& item : g.items) ASSERT_LE(item.owner(), 3u);
    for (const Player& p : g.players) {
      for (const Sponsorship& record : p.sponsors()) {
        ASSERT_GE(record.sponsor, 1u);
        ASSERT_LE(record.sponsor, 3u);
      }
    }
    EXPECT_EQ(ownerNames(g), ownersBefore);
    EXPECT_EQ(giftNames(g), giftsBefore);
    for (const Player& p : g.players) {
      SCOPED_TRACE(p.name());
      EXPECT_EQ(p.money(), accountsBefore.at(p.name()).first);
      EXPECT_EQ(p.holdingsValue(g.items), accountsBefore.at(p.name()).second);
    }
  }
}

TEST_F(RemovingAPlayer, TheLastPlayerLeavingSendsEveryOwnedUnitToTheMarket) {
  for (int i = 0; i < 4; ++i) game.removePlayer(0);
  EXPECT_TRUE(game.players.empty());
  for (const Item& item : game.items) EXPECT_EQ(item.owner(), 0u);
}

}  // namespace
}  // namespace rerizev
