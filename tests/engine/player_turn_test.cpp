/*
 * Drives playPlayerTurn from scripted input against a three-player fixture and compares the screen
 * text it writes with text built from the shared screen helpers and cp850-encoded Finnish. Each
 * test sets game.turn to choose the seat and feeds menu choices line by line. Every script ends
 * with choice 4 and an empty loan answer, after which playPlayerTurn returns, and the loan taken
 * is checked through debt and money. The status, the sponsor list, the holdings table and the menu
 * come in that order, and wrong or refused input brings back only the menu.
 */
#include "engine/player_turn.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/game.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::kPause;
using testing::menu;
using testing::owe;
using testing::rangeMessage;
using testing::ScriptedConsole;

// Header shared by every holdings table. It goes through cp850 because it holds ä, so the rows
// after it are compared as the same code-page bytes.
const std::string kHoldingsTop = cp850(
    "\n"
    "    Esine:               Määrä:    Hinta/kpl:    Hinta:\n"
    "    --------------------------------------------------------\n");

// Aino owns two combs and a chair and has gifts from both others; Bert owns
// a chair; Cecilia owns nothing and owes more than she has.
class PlayerTurn : public ::testing::Test {
 protected:
  // Start money is 50, as Bert's untouched status shows. Aino's 150 is 50 plus 60 of gifts plus
  // the 40 borrowed, and her items are worth 3 + 3 + 30 = 36, which gives a worth of 150 - 40 + 36
  // = 146.
  void SetUp() override {
    game.addPlayer("Aino");
    game.addPlayer("Bert");
    game.addPlayer("Cecilia");
    // Units are numbered in the order added, so indices 0 to 4 are comb, chair, comb, chair, comb.
    // setOwner below takes these indices and seats counted from 1.
    game.addItem("Kampa", 1, 25, 3);
    game.addItem("Tuoli", 5, 100, 30);
    game.addItem("Kampa", 1, 25, 3);
    game.addItem("Tuoli", 5, 100, 30);
    game.addItem("Kampa", 1, 25, 3);
    game.start(GameSettings{});
    game.setOwner(0, 1);
    game.setOwner(1, 1);
    game.setOwner(2, 1);
    game.setOwner(3, 2);
    // The two gifts from seat 3 show as one sponsor line of 50 e. Sponsors are listed by seat, not
    // in the order the gifts arrived.
    game.players[0].receiveSponsorship(20, 3);
    game.players[0].receiveSponsorship(10, 2);
    game.players[0].receiveSponsorship(30, 3);
    game.players[0].borrow(40);
    // Afterwards Cecilia's status shows money 0 and debt 70, which gives the worth -70 and the
    // loan range 1 - 930.
    owe(game.players[2], 70);
  }

  Game game;
};

TEST_F(PlayerTurn, StatusShowsMoneySponsorsAndHoldingsThenTheMenu) {
  // turn is the seat, counted from 1, whose turn is played.
  game.turn = 1;
  // 4 picks the loan, and the empty answer borrows the top of the offered range. 960 is 1000 minus
  // Aino's debt of 40, so her debt ends at exactly 1000.
  ScriptedConsole scripted("4\n\n");

  playPlayerTurn(game, scripted.console());

  EXPECT_EQ(scripted.output(),
            cp850("Vuorossa pelaaja 1: Aino.\n"
                  "\n"
                  "Tilanteesi: \n"
                  "\n"
                  "    Rahat:          150 e \n"
                  "    Velka:          40 e \n"
                  "    Esineiden arvo: 36 e \n"
                  "    Varallisuus:    146 e \n"
                  "\n"
                  "Sponsorit: \n"
                  "    2. Bert (10 e)\n"
                  "    3. Cecilia (50 e)\n") +
                kHoldingsTop +
                "    Kampa                2         3             6\n"
                "    Tuoli                1         30            30\n" +
                cp850("    Yhteensä             3                       36\n") +
                menu("Aino") + "\nPaljonko haluat ottaa lainaa? (1 - 960): ");
  EXPECT_EQ(game.players[0].debt(), 1000u);
}

TEST_F(PlayerTurn, NothingOwnedMeansNoHoldingsTableAndNegativeWorthHasAMinus) {
  game.turn = 3;
  ScriptedConsole scripted("4\n\n");

  playPlayerTurn(game, scripted.console());

  EXPECT_EQ(scripted.output(),
            cp850("Vuorossa pelaaja 3: Cecilia.\n"
                  "\n"
                  "Tilanteesi: \n"
                  "\n"
                  "    Rahat:          0 e \n"
                  "    Velka:          70 e \n"
                  "    Esineiden arvo: 0 e \n"
                  "    Varallisuus:    -70 e \n") +
                menu("Cecilia") + "\nPaljonko haluat ottaa lainaa? (1 - 930): ");
}

TEST_F(PlayerTurn, ChoiceOutOfRangeGetsTheRangeMessageAndTheQuestionAgain) {
  game.turn = 3;
  // The out-of-range numbers 8, 0 and -3 each get the range message before the prompt. The text
  // and the empty line only repeat the prompt, as the order of the tail shows.
  ScriptedConsole scripted("8\n0\nabc\n-3\n\n4\n\n");

  playPlayerTurn(game, scripted.console());

  const std::string prompt = "Tee valintasi, Cecilia: ";
  const std::string range = rangeMessage(1, 7);
  const std::string output = scripted.output();
  const std::string tail = range + prompt + range + prompt + prompt + range + prompt +
                           prompt + "\nPaljonko haluat ottaa lainaa? (1 - 930): ";
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
  // The first range message follows the menu directly, so the menu text itself ends with the first
  // prompt.
  EXPECT_EQ(output.find(range), output.find(menu("Cecilia")) + menu("Cecilia").size());
}

TEST_F(PlayerTurn, InstructionsAndRefusalsBringTheMenuBackWithoutANewStatus) {
  game.turn = 2;
  // 7 shows the instructions, and the empty line answers their pause. 5 is refused with the
  // no-debt error because Bert owes nothing. 4 with an empty answer then borrows the full 1000,
  // taking his money from 50 to 1050.
  ScriptedConsole scripted("7\n\n5\n4\n\n");

  playPlayerTurn(game, scripted.console());

  const std::string head = cp850("Vuorossa pelaaja 2: Bert.\n"
                                 "\n"
                                 "Tilanteesi: \n"
                                 "\n"
                                 "    Rahat:          50 e \n"
                                 "    Velka:          0 e \n"
                                 "    Esineiden arvo: 30 e \n"
                                 "    Varallisuus:    80 e \n") +
                           kHoldingsTop +
                           "    Tuoli                1         30            30\n" +
                           cp850("    Yhteensä             1                       30\n") +
                           menu("Bert") + "\nOhjeet: \n";
  const std::string tail = kPause + menu("Bert") +
                           "\nVIRHE: Sinulla ei ole velkaa. \n" + menu("Bert") +
                           "\nPaljonko haluat ottaa lainaa? (1 - 1000): ";
  const std::string output = scripted.output();
  ASSERT_GE(output.size(), head.size() + tail.size());
  EXPECT_EQ(output.substr(0, head.size()), head);
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
  // A single Vuorossa heading shows the status was printed once, not again after each return to
  // the menu.
  EXPECT_EQ(output.find("Vuorossa"), output.rfind("Vuorossa"));
  EXPECT_EQ(game.players[1].money(), 1050u);
  EXPECT_EQ(game.players[1].debt(), 1000u);
}

}  // namespace
}  // namespace rerizev
