/*
 * Checks playTurn, which plays one turn of a Game on a ScriptedConsole and returns false once the
 * game has ended. Tests call it several times on the same Game, each time with a new scripted
 * console, and check game.turn and game.round between calls. Only the first turn of a round writes
 * the opening banner, standings and market. Expected screens are built from the fixture helpers
 * and compared byte for byte.
 */
#include "engine/play_turn.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/game.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::banner;
using testing::cp850;
using testing::gameWith;
using testing::kMarketTop;
using testing::kPause;
using testing::kPromptToContinue;
using testing::kStandingsTop;
using testing::menu;
using testing::owe;
using testing::removal;
using testing::setOwners;
using testing::ScriptedConsole;
using testing::victoryScreen;

// The victory screen follows the first opening without any player's turn, and turn and round stay
// at 1.
TEST(PlayTurn, StartMoneyAtTheWinningSumWinsRightAfterTheFirstOpening) {
  Game game = gameWith({"Aino", "Bert"}, GameSettings{1000, 1000});
  ScriptedConsole scripted("L\n");

  EXPECT_FALSE(playTurn(game, scripted.console()));

  const std::string standings = kStandingsTop +
                                "    1. Aino                1000     0        0          1000\n"
                                "    2. Bert                1000     0        0          1000\n";
  EXPECT_EQ(scripted.output(), banner(1, 1000) + "\n" + standings + "\n" + kMarketTop +
                                   "\n" + victoryScreen(standings, "1. Aino", ""));
  EXPECT_EQ(game.round, 1u);
  EXPECT_EQ(game.turn, 1u);
}

TEST(PlayTurn, OnlyTheFirstTurnOfARoundOpensItAndAsksToContinue) {
  Game game = gameWith({"Aino", "Bert"});

  ScriptedConsole first("\n4\n100\n");
  EXPECT_TRUE(playTurn(game, first.console()));
  EXPECT_EQ(game.turn, 2u);
  EXPECT_EQ(game.round, 1u);
  EXPECT_NE(first.output().find(kPromptToContinue + "Vuorossa pelaaja 1: Aino.\n"),
            std::string::npos);

  // Bert's output begins directly with his turn line, with no opening, and afterwards the turn
  // wraps to 1 and the round to 2.
  ScriptedConsole second("4\n\n");
  EXPECT_TRUE(playTurn(game, second.console()));
  EXPECT_EQ(second.output().rfind("Vuorossa pelaaja 2: Bert.\n", 0), 0u) << second.output();
  EXPECT_EQ(game.turn, 1u);
  EXPECT_EQ(game.round, 2u);

  // This call opens round 2 and applies the 10 percent interest before the standings. The "l"
  // typed at the continue prompt makes playTurn return false.
  ScriptedConsole third("l\n");
  EXPECT_FALSE(playTurn(game, third.console()));
  EXPECT_EQ(third.output(),
            banner(2, 1000) + "Pelaajien velat kasvoivat korkoa 10 prosenttia.\n" + "\n" +
                kStandingsTop +
                "    1. Aino                150      110      0          40\n"
                "    2. Bert                1050     1100     0          -50\n"
                "\n" +
                kMarketTop + "\n" + kPromptToContinue);
}

// Seat 2 is ruined at the opening; the former seat 3 then plays as seat 2
// with its own units and gifts, and its label shows the number that
// selects it.
TEST(PlayTurn, PlayerBehindARemovedOnePlaysOnWithItsOwnHoldings) {
  Game game = gameWith({"A", "B", "C"});
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("Kampa", 1, 25, 3);
  // B owns the 2nd and 3rd items and C the 4th and 5th, which is why C lists one Tuoli and one
  // Kampa.
  setOwners(game, {1, 2, 2, 3, 3});
  game.players[2].receiveSponsorship(10, 1);
  game.players[2].receiveSponsorship(20, 2);
  // B's debt is enough to remove it at the next opening.
  owe(game.players[1], 1500000);

  ScriptedConsole removal("\n");
  // The removal call returns true but leaves the turn at 1, with two players left.
  EXPECT_TRUE(playTurn(game, removal.console()));
  EXPECT_EQ(game.turn, 1u);
  ASSERT_EQ(game.players.size(), 2u);

  ScriptedConsole reopened("\n4\n\n");
  EXPECT_TRUE(playTurn(game, reopened.console()));
  // C's wealth is 80 money plus item values 30 and 3, giving 113.
  EXPECT_NE(reopened.output().find("    2. C                   80       0        2          113\n"),
            std::string::npos)
      << reopened.output();
  EXPECT_EQ(game.turn, 2u);

  ScriptedConsole turnOfC("4\n\n");
  EXPECT_TRUE(playTurn(game, turnOfC.console()));
  // Only the 10 e gift is still listed for C after B's removal.
  EXPECT_EQ(turnOfC.output(),
            cp850("Vuorossa pelaaja 2: C.\n"
                  "\n"
                  "Tilanteesi: \n"
                  "\n"
                  "    Rahat:          80 e \n"
                  "    Velka:          0 e \n"
                  "    Esineiden arvo: 33 e \n"
                  "    Varallisuus:    113 e \n"
                  "\n"
                  "Sponsorit: \n"
                  "    1. A (10 e)\n"
                  "\n"
                  "    Esine:               Määrä:    Hinta/kpl:    Hinta:\n"
                  "    --------------------------------------------------------\n"
                  "    Tuoli                1         30            30\n"
                  "    Kampa                1         3             3\n"
                  "    Yhteensä             2                       33\n") +
                menu("C") + "\nPaljonko haluat ottaa lainaa? (1 - 1000): ");
  EXPECT_EQ(game.turn, 1u);
  EXPECT_EQ(game.round, 2u);
}

// The first call removes the only player, and the next opening finds no players and ends the game.
TEST(PlayTurn, RemovingTheLastPlayerEndsTheGameAtTheNextOpening) {
  Game game = gameWith({"Solo"});
  owe(game.players[0], 1000001);
  ScriptedConsole scripted("\n\n");

  EXPECT_TRUE(playTurn(game, scripted.console()));
  EXPECT_FALSE(playTurn(game, scripted.console()));

  EXPECT_EQ(scripted.output(),
            banner(1, 1000) + "\n" + kStandingsTop +
                "    1. Solo                0        1000001  0          -1000001\n"
                "\n" +
                removal("1. Solo") + banner(1, 1000) + "\n" + kStandingsTop + "\n" +
                "Pelaajat loppuivat, lopetetaan peli. \n" + kPause);
}

}  // namespace
}  // namespace rerizev
