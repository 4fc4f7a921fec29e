/*
 * Checks that the instructions action writes the twenty rule lines, each converted with cp850 and
 * ended with a newline, then the pause request, and that it asks for the menu again.
 */
#include "actions/instructions.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::kPause;
using testing::ScriptedConsole;

// The twenty lines, one per entry, so that every trailing blank shows: the
// first line and most text lines end with one, lines 3, 4, 8, 17 and 19 not.
// clang-format off
const char* const kRules[] = {
    "Ohjeet: ",
    "",
    "  Pelissä on tarkoitus kerätä mahdollisimman paljon rahaa. Se, joka ekana",
    "  saa kokoon tarvittavan rahasumman, voittaa pelin. Rahaa voit yrittää saada",
    "  ostamalla halpoja esineitä ja myymällä ne sitten pois kalliimmalla. ",
    "  Kaikki esineet kulkevat pankin kautta, joten kalliit esineet saa kyllä ",
    "  yleensä myytyä helposti pois. Et siis voi ostaa esineitä suoraan toisilta ",
    "  pelaajilta. Voittaessasi pelin sinulla ei saa olla velkaa. Myymättä jääneet",
    "  esineet eivät haittaa. Varallisuus -kohtaan huomioidaan rahasi, velkasi ja ",
    "  esineissäsi kiinni oleva summa. ",
    "",
    "  Pelin kantava voima on Devirivovovu. Vaskelalehdessä ilmoitetaan ",
    "  aina uusimmat pörssikurssien heilahtelut, esineiden hintojen vaihtelut ",
    "  sekä muita erikoisempia tapahtumia. ",
    "",
    "  Vapaana olevia esineitä voit ostaa aina, kun sinulla on tarpeeksi rahaa. ",
    "  Tarvittaessa voit ottaa lainaa pankista, mutta lainasta pitää maksaa korkoa,",
    "  joten pitkäaikaisen velan ottaminen ei ole suositeltavaa. ",
    "  Pelin voit lopettaa tarvittaessa näippäinyhdistelmällä Ctrl-C.",
    "",
};
// clang-format on

TEST(Instructions, PrintsTheRulesWaitsAndAsksForTheMenuAgain) {
  std::string expected;
  // Each entry gets its own newline, so the two empty entries become blank lines and every
  // trailing blank stays in the expected text byte for byte.
  for (const char* line : kRules) expected += cp850(line) + "\n";
  expected += kPause;
  // The single empty line is the answer that the pause consumes after the rules.
  ScriptedConsole scripted("\n");

  // The result asks for the menu again rather than reporting a completed action.
  EXPECT_EQ(showInstructions(scripted.console()), ActionResult::ShowMenuAgain);

  EXPECT_EQ(scripted.output(), expected);
}

}  // namespace
}  // namespace rerizev
