/*
 * Tests Player's account and sponsor records. Paying takes cash first and turns any shortfall into
 * debt. Borrowing adds to both cash and debt. Repaying returns any excess over the debt as cash.
 * Interest is truncated and saturates at the 32-bit limit. A payment per unit equals the single
 * payments repeated. Net worth is signed, and winning needs cash with no debt. The Sponsors
 * fixture gives four seats that the sponsor lists, sentences and rewards look up by seat number.
 */
#include "model/player.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/string_io.hpp"

namespace rerizev {
namespace {

constexpr std::uint32_t kLargest = 4294967295u;

// A player holding exactly this money and debt.
Player withAccount(std::uint32_t money, std::uint32_t debt) {
  Player player("Aino", 1);
  player.borrow(debt);
  player.setMoney(money);
  return player;
}

// {amount, giver} of every record, in stored order.
using Records = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Records recordsOf(const Player& player) {
  Records records;
  for (const Sponsorship& record : player.sponsors()) {
    records.emplace_back(record.amount, record.sponsor);
  }
  return records;
}

TEST(PlayerCreation, StartsWithoutDebtOrSponsorsAndALabelFromTheSeat) {
  const Player player(" Bea", 3);
  EXPECT_EQ(player.name(), " Bea");
  EXPECT_EQ(player.label(), "3.  Bea");
  EXPECT_EQ(player.number(), 3u);
  EXPECT_EQ(player.debt(), 0u);
  EXPECT_FALSE(player.hasSponsors());
}

TEST(PlayerMoney, PayBorrowAndReduceDebtMoveCashAndDebt) {
  enum class Operation { Pay, Borrow, ReduceDebt };
  struct Case {
    std::uint32_t money, debt;
    Operation operation;
    std::uint32_t amount, moneyAfter, debtAfter;
  };
  // Paying 30 from 20 cash with debt 5 empties the cash and adds the 10 shortfall to the debt,
  // giving 15. Repaying 50 of a debt of 30 clears the debt and adds the excess 20 to the cash.
  // Repaying 10 leaves the cash untouched, so reduceDebt never takes cash itself.
  const Case cases[] = {
      {20, 5, Operation::Pay, 30, 0, 15},
      {50, 0, Operation::Pay, 50, 0, 0},
      {50, 10, Operation::Pay, 20, 30, 10},
      {0, 0, Operation::Pay, 7, 0, 7},
      {10, 0, Operation::Borrow, 25, 35, 25},
      {10, 40, Operation::Borrow, 1000, 1010, 1040},
      {100, 30, Operation::ReduceDebt, 50, 120, 0},
      {100, 30, Operation::ReduceDebt, 30, 100, 0},
      {100, 30, Operation::ReduceDebt, 10, 100, 20},
      {0, 0, Operation::ReduceDebt, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "money " << c.money << ", debt " << c.debt << ", operation "
                 << static_cast<int>(c.operation) << " of " << c.amount);
    Player player = withAccount(c.money, c.debt);
    switch (c.operation) {
      case Operation::Pay:
        player.pay(c.amount);
        break;
      case Operation::Borrow:
        player.borrow(c.amount);
        break;
      case Operation::ReduceDebt:
        player.reduceDebt(c.amount);
        break;
    }
    EXPECT_EQ(player.money(), c.moneyAfter);
    EXPECT_EQ(player.debt(), c.debtAfter);
  }
}

TEST(PlayerMoney, RepayingMoreThanTheDebtLeavesTheExcessAfterPaying) {
  // Repaying 50 of a debt of 30 from 100: the excess 20 comes back, then 50 is paid.
  Player player = withAccount(100, 30);
  player.reduceDebt(50);
  player.pay(50);
  EXPECT_EQ(player.money(), 70u);
  EXPECT_EQ(player.debt(), 0u);
}

TEST(Interest, TruncatesTheDoublePrecisionProductAndSaturates) {
  struct Case {
    std::uint32_t debt, rate, expected;
  };
  // The product is truncated: 15 at 10% is 16.5 and becomes 16. A result above 4294967295 stops
  // there. 3904515722 at 10% is 4294967294.2, which still fits and truncates to 4294967294.
  const Case cases[] = {
      {100, 13, 112},  // 112.99999999999999
      {200, 13, 225},  // 225.99999999999997
      {9, 10, 9},
      {15, 10, 16},
      {1000, 10, 1100},
      {0, 10, 0},
      {100, 0, 100},
      {850000, 10, 935000},
      {935000, 10, 1028500},
      {3904515722u, 10, 4294967294u},
      {3904515723u, 10, kLargest},
      {4000000000u, 10, kLargest},  // 4400000000 would wrap
      {2147483648u, 100, kLargest},
      {kLargest, 100, kLargest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.debt << " at " << c.rate << "%");
    Player player = withAccount(0, c.debt);
    player.addInterest(c.rate);
    EXPECT_EQ(player.debt(), c.expected);
    EXPECT_EQ(player.money(), 0u);
  }
}

TEST(Paying, PerUnitIsThePaymentsOneByOne) {
  struct Case {
    std::uint32_t money, debt, amount, units;
  };
  // payPerUnit must match calling pay once per unit, including when the cash runs out partway. For
  // example, 35 cash for 7 × 10 ends with no cash and a debt of 35. It must also match the 32-bit
  // wrap of a debt that grows past 4294967295.
  const Case cases[] = {
      {100, 0, 10, 3},            // paid from cash
      {30, 0, 10, 3},             // exactly the cash
      {35, 0, 10, 7},             // cash runs out part of the way
      {5, 7, 10, 1},              // the first payment already short
      {0, 0, 10, 4},              // all debt
      {50, 0, 0, 9},              // nothing to pay
      {50, 0, 9, 0},              // no units
      {0, kLargest - 15, 10, 3},  // the debt wraps as one addition after another
      {kLargest, 0, 3, 1000000},  // every payment in cash
      {7, 0, kLargest, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.units << " x " << c.amount << " from "
                                      << c.money << " with debt " << c.debt);
    Player oneByOne = withAccount(c.money, c.debt);
    for (std::uint32_t i = 0; i < c.units; ++i) oneByOne.pay(c.amount);
    Player perUnit = withAccount(c.money, c.debt);
    perUnit.payPerUnit(c.amount, c.units);
    EXPECT_EQ(perUnit.money(), oneByOne.money());
    EXPECT_EQ(perUnit.debt(), oneByOne.debt());
  }
}

TEST(Holdings, NetWorthGoesNegativeWhenTheDebtIsLarger) {
  struct Case {
    std::uint32_t money, debt, holdingsPrice;
    std::int32_t expected;
  };
  // Net worth is money minus debt plus the holdings price, as a signed value: 10 - 50 + 30 = -10.
  const Case cases[] = {
      {0, 50, 0, -50},
      {10, 50, 30, -10},
      {0, 1000001, 0, -1000001},
      {40, 50, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.money << " - " << c.debt << " + " << c.holdingsPrice);
    EXPECT_EQ(withAccount(c.money, c.debt).netWorth(c.holdingsPrice), c.expected);
  }
}

TEST(Winning, NeedsTheWinningSumInCashAndNoDebt) {
  struct Case {
    std::uint32_t money, debt;
    bool won;
  };
  // Any debt blocks a win, even 1 against cash well above the winning sum.
  const Case cases[] = {
      {1500, 1, false},
      {1000, 0, true},
      {999, 0, false},
      {kLargest, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "money " << c.money << ", debt " << c.debt);
    EXPECT_EQ(withAccount(c.money, c.debt).hasWon(1000), c.won);
  }
}

// Four seats whose labels and names the sponsor lists show.
class Sponsors : public ::testing::Test {
 protected:
  // The seats are numbered 1 to 4 in order, with money zeroed so that rewards show as exact
  // amounts.
  Sponsors() {
    for (const char* name : {"Aino", "Bea", "Cid", "Dan"}) {
      players.emplace_back(name, static_cast<std::uint32_t>(players.size() + 1));
      players.back().setMoney(0);
    }
  }
  std::vector<Player> players;
};

TEST_F(Sponsors, ReceivingAppendsTheRecordAndAddsTheMoney) {
  Player& aino = players[0];
  aino.setMoney(5);
  aino.receiveSponsorship(20, 3);
  aino.receiveSponsorship(10, 3);
  EXPECT_EQ(aino.money(), 35u);
  EXPECT_TRUE(aino.hasSponsors());
  EXPECT_EQ(recordsOf(aino), (Records{{20, 3}, {10, 3}}));
}

TEST_F(Sponsors, MergeFoldsEachGiverIntoItsFirstRecord) {
  struct Case {
    Records given, merged;
  };
  // Merging adds each giver's amounts into its first record, and the givers keep their order of
  // first appearance. In the first case, seat 3's 20 + 30 + 40 = 90 stays ahead of seat 2's 10.
  const Case cases[] = {
      {{{20, 3}, {10, 2}, {30, 3}, {40, 3}}, {{90, 3}, {10, 2}}},
      {{{1, 2}, {2, 2}, {4, 2}}, {{7, 2}}},
      {{{1, 4}, {2, 1}, {4, 1}, {8, 4}, {16, 2}, {32, 1}}, {{9, 4}, {38, 1}, {16, 2}}},
      {{{5, 2}}, {{5, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    Player recipient("Eero", 5);
    for (const auto& [amount, giver] : c.given)
      recipient.receiveSponsorship(amount, giver);
    recipient.mergeSponsors();
    EXPECT_EQ(recordsOf(recipient), c.merged);
  }
}

TEST_F(Sponsors, ListShowsOneLinePerGiverInSeatOrder) {
  Player& dan = players[3];
  dan.receiveSponsorship(20, 3);
  dan.receiveSponsorship(10, 2);
  dan.receiveSponsorship(30, 3);
  dan.receiveSponsorship(40, 3);
  StringOutput out;
  dan.printSponsorList(out, players);
  // Printing merges the records and sorts them by seat, so seat 2's 10 comes before seat 3's 90.
  EXPECT_EQ(out.str(), "    2. Bea (10 e)\n    3. Cid (90 e)\n");
  // The merged, ordered list is kept.
  EXPECT_EQ(recordsOf(dan), (Records{{10, 2}, {90, 3}}));
}

TEST_F(Sponsors, NamesFormOneRunningSentence) {
  struct Case {
    std::vector<std::uint32_t> givers;
    std::string expected;
  };
  // The names come in seat order, each once, separated by commas with "ja" before the last and
  // ending in ". ". A single name gets neither the "ja" nor the ending.
  const Case cases[] = {
      {{2}, "Bea"},
      {{3, 1}, "Aino ja Cid. "},
      {{3, 2, 3, 1}, "Aino, Bea ja Cid. "},
      {{4, 3, 2, 1}, "Aino, Bea, Cid ja Dan. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Player winner("Eero", 5);
    for (std::uint32_t giver : c.givers) winner.receiveSponsorship(10, giver);
    StringOutput out;
    winner.printSponsorNames(out, players);
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST_F(Sponsors, RewardReachesEveryDistinctGiverOnce) {
  Player& aino = players[0];
  aino.receiveSponsorship(5, 2);
  aino.receiveSponsorship(6, 3);
  aino.receiveSponsorship(7, 2);
  aino.receiveSponsorship(8, 2);
  aino.setMoney(0);
  // Each distinct giver gets 25 once: Bea once despite three records, and Cid once. Aino's own
  // money stays at 0.
  aino.rewardSponsors(25, players);
  EXPECT_EQ(players[0].money(), 0u);
  EXPECT_EQ(players[1].money(), 25u);
  EXPECT_EQ(players[2].money(), 25u);
  EXPECT_EQ(players[3].money(), 0u);
  // Merged but not ordered.
  EXPECT_EQ(recordsOf(aino), (Records{{20, 2}, {6, 3}}));
}

}  // namespace
}  // namespace rerizev
