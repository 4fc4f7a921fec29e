#include "engine/play_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/game.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::ScriptedConsole;

const std::string kStandingsTop = cp850(
    "Tilanne: \n"
    "\n"
    "    Pelaaja:               Rahaa:   Velkaa:  Esineitä:  Varallisuus:\n"
    "    ---------------------------------------------------------------------\n");

const std::string kMarketTop = cp850(
    "Esineet: \n"
    "\n"
    "    Esine:               Lukumäärä:     Hinta:    Hinta-alue: \n"
    "    ------------------------------------------------------------------------\n");

const std::string kRule =
    "----------------------------------------------------------------------------\n";
const std::string kPause = "Press any key to continue . . . \n";
const std::string kPrompt =
    cp850("\nPaina mitä tahansa enteriä jatkaaksesi, tai kirjoita L lopettaaksesi pelin. \n");

std::string banner(int round, int winningSum) {
  return cp850("Pelikierros " + std::to_string(round) +
               " alkaa.          Rahamäärä, jolla voittaa pelin: " +
               std::to_string(winningSum) + "\n");
}

std::string menu(const std::string& name) {
  return cp850(
             "\n"
             "Valitse seuraavista: \n"
             " 1. Devirivovovu \n"
             " 2. Osta esineitä \n"
             " 3. Myy esineitä \n"
             " 4. Ota lainaa \n"
             " 5. Maksa velka \n"
             " 6. Sponsoroi \n"
             " 7. Ohjeet \n"
             "\n"
             "Tee valintasi, ") +
         name + ": ";
}

Game gameWith(const std::vector<std::string>& names, GameSettings settings = {}) {
  Game game;
  for (const std::string& name : names) game.addPlayer(name);
  game.start(settings);
  return game;
}

TEST(PlayTurn, StartMoneyAtTheWinningSumWinsRightAfterTheFirstOpening) {
  Game game = gameWith({"Aino", "Bert"}, GameSettings{1000, 1000});
  ScriptedConsole scripted("L\n");

  EXPECT_FALSE(playTurn(game, scripted.console()));

  const std::string standings = kStandingsTop +
                                "    1. Aino                1000     0        0          1000\n"
                                "    2. Bert                1000     0        0          1000\n";
  EXPECT_EQ(scripted.output(),
            banner(1, 1000) + "\n" + standings + "\n" + kMarketTop + "\n" +
                "\n" + standings + "\n\n\n" + kRule + "\n" +
                "       Pelaaja 1. Aino voitti!!!! \n" + "\n" + kRule + "\n" +
                "Kirjoita L lopettaaksesi pelin. \n");
  EXPECT_EQ(game.round, 1u);
  EXPECT_EQ(game.turn, 1u);
}

TEST(PlayTurn, OnlyTheFirstTurnOfARoundOpensItAndAsksToContinue) {
  Game game = gameWith({"Aino", "Bert"});

  ScriptedConsole first("\n4\n100\n");
  EXPECT_TRUE(playTurn(game, first.console()));
  EXPECT_EQ(game.turn, 2u);
  EXPECT_EQ(game.round, 1u);
  EXPECT_NE(first.output().find(kPrompt + "Vuorossa pelaaja 1: Aino.\n"), std::string::npos);

  ScriptedConsole second("4\n\n");
  EXPECT_TRUE(playTurn(game, second.console()));
  EXPECT_EQ(second.output().rfind("Vuorossa pelaaja 2: Bert.\n", 0), 0u) << second.output();
  EXPECT_EQ(game.turn, 1u);
  EXPECT_EQ(game.round, 2u);

  ScriptedConsole third("l\n");
  EXPECT_FALSE(playTurn(game, third.console()));
  EXPECT_EQ(third.output(),
            banner(2, 1000) + "Pelaajien velat kasvoivat korkoa 10 prosenttia.\n" + "\n" +
                kStandingsTop +
                "    1. Aino                150      110      0          40\n"
                "    2. Bert                1050     1100     0          -50\n"
                "\n" +
                kMarketTop + "\n" + kPrompt);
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
  const std::uint32_t owners[] = {1, 2, 2, 3, 3};
  for (std::size_t i = 0; i < std::size(owners); ++i) game.items[i].setOwner(owners[i]);
  game.players[2].receiveSponsorship(10, 1);
  game.players[2].receiveSponsorship(20, 2);
  game.players[1].setMoney(0);
  game.players[1].pay(1500000);

  ScriptedConsole removal("\n");
  EXPECT_TRUE(playTurn(game, removal.console()));
  EXPECT_EQ(game.turn, 1u);
  ASSERT_EQ(game.players.size(), 2u);

  ScriptedConsole reopened("\n4\n\n");
  EXPECT_TRUE(playTurn(game, reopened.console()));
  EXPECT_NE(reopened.output().find("    2. C                   80       0        2          113\n"),
            std::string::npos)
      << reopened.output();
  EXPECT_EQ(game.turn, 2u);

  ScriptedConsole turnOfC("4\n\n");
  EXPECT_TRUE(playTurn(game, turnOfC.console()));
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

TEST(PlayTurn, RemovingTheLastPlayerEndsTheGameAtTheNextOpening) {
  Game game = gameWith({"Solo"});
  game.players[0].setMoney(0);
  game.players[0].pay(1000001);
  ScriptedConsole scripted("\n\n");

  EXPECT_TRUE(playTurn(game, scripted.console()));
  EXPECT_FALSE(playTurn(game, scripted.console()));

  EXPECT_EQ(scripted.output(),
            banner(1, 1000) + "\n" + kStandingsTop +
                "    1. Solo                0        1000001  0          -1000001\n"
                "\n"
                "Pelaajalla 1. Solo on yli miljoona velkaa. \n" +
                cp850("Hänet poistetaan pelistä turvallisuussyistä. \n") + kPause +
                banner(1, 1000) + "\n" + kStandingsTop + "\n" +
                "Pelaajat loppuivat, lopetetaan peli. \n" + kPause);
}

}  // namespace
}  // namespace rerizev
