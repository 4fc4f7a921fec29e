/*
 * Checks the two tables printed at a round's opening, printStandings and printMarket, by capturing
 * each in a StringOutput and comparing whole strings. The standings give each player's label,
 * money, debt, unit count and worth in fixed columns. The market lists each item kind once, in the
 * order its kind was first added. Each row shows the total number of that kind's units, owned or
 * not, its price and its price range.
 */
#include "engine/tables.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/string_io.hpp"
#include "model/game.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::kMarketTop;
using testing::kStandingsTop;
using testing::owe;

// Prints into a fresh StringOutput, so each call returns only that table's bytes.
std::string standingsOf(const Game& game) {
  StringOutput out;
  printStandings(out, game);
  return out.str();
}

std::string marketOf(const Game& game) {
  StringOutput out;
  printMarket(out, game);
  return out.str();
}

// Two players and four kinds: Aino owns a comb and the chair, Bert owns a
// comb and owes more than he has, one comb and the rest stay in the market.
class Tables : public ::testing::Test {
 protected:
  // Worth is money minus debt plus the prices of owned units: Aino has 50 + 3 + 30 = 83, and Bert
  // has 0 - 50 + 3 = -47.
  void SetUp() override {
    game.addPlayer("Aino");
    game.addPlayer("Bert");
    game.addItem("Kampa", 1, 25, 3);
    game.addItem("Tuoli", 5, 100, 30);
    game.addItem("Kampa", 1, 25, 3);
    game.addItem("Nappi", 0, 3, 0);
    game.addItem("Kampa", 1, 25, 3);
    // The name holds ä, so it is passed in cp850 like the expected text. This keeps one byte per
    // letter for the column padding.
    game.addItem(cp850("Kynä"), 1, 3, 2);
    game.start(GameSettings{});
    game.setOwner(0, 1);
    game.setOwner(1, 1);
    game.setOwner(2, 2);
    owe(game.players[1], 50);
  }

  Game game;
};

TEST_F(Tables, StandingsListEveryPlayerInFixedColumns) {
  EXPECT_EQ(standingsOf(game),
            kStandingsTop +
                "    1. Aino                50       0        2          83\n"
                "    2. Bert                0        50       1          -47\n");
}

// The three combs are counted as 3 even though two of them are owned, and Nappi keeps its price of
// 0 in a 0 - 3 range.
TEST_F(Tables, MarketCountsOwnedUnitsWithTheMarketOnes) {
  EXPECT_EQ(marketOf(game),
            kMarketTop + cp850("    Kampa                3              3         1 - 25\n"
                               "    Tuoli                1              30        5 - 100\n"
                               "    Nappi                1              0         0 - 3\n"
                               "    Kynä                 1              2         1 - 3\n"));
}

TEST(StandingsTable, WithoutPlayersShowsOnlyTitleHeaderAndRule) {
  Game game;
  game.start(GameSettings{});
  EXPECT_EQ(standingsOf(game), kStandingsTop);
}

TEST(StandingsTable, LongLabelPushesOnlyItsOwnRow) {
  // The tenth seat with a 20-letter name makes a 24-character label.
  Game game;
  const char* const names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "Ilona",
                               "Tuomas Kaksikymmenen"};
  for (const char* name : names) game.addPlayer(name);
  game.start(GameSettings{});
  const std::string table = standingsOf(game);
  // No separator follows the label field, so a label that fills it runs straight into the money
  // column. Ilona's row keeps the usual spacing, so only the long label's row is pushed.
  EXPECT_NE(table.find("    9. Ilona               50       0        0          50\n"
                       "    10. Tuomas Kaksikymmenen50       0        0          50\n"),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace rerizev
