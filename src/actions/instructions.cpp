/*
 * Shows the game's rules and hands control straight back to the menu.
 */
#include "actions/instructions.hpp"

#include "console/message.hpp"

namespace rerizev {
namespace {

// The heading and the three paragraphs, each with the blank line after it.
// Trailing blanks are part of the text.
constexpr Message kInstructions[] = {
    "Ohjeet: \n"
    "\n"_msg,
    "  Pelissä on tarkoitus kerätä mahdollisimman paljon rahaa. Se, joka ekana\n"
    "  saa kokoon tarvittavan rahasumman, voittaa pelin. Rahaa voit yrittää saada\n"
    "  ostamalla halpoja esineitä ja myymällä ne sitten pois kalliimmalla. \n"
    "  Kaikki esineet kulkevat pankin kautta, joten kalliit esineet saa kyllä \n"
    "  yleensä myytyä helposti pois. Et siis voi ostaa esineitä suoraan toisilta \n"
    "  pelaajilta. Voittaessasi pelin sinulla ei saa olla velkaa. Myymättä jääneet\n"
    "  esineet eivät haittaa. Varallisuus -kohtaan huomioidaan rahasi, velkasi ja \n"
    "  esineissäsi kiinni oleva summa. \n"
    "\n"_msg,
    "  Pelin kantava voima on Devirivovovu. Vaskelalehdessä ilmoitetaan \n"
    "  aina uusimmat pörssikurssien heilahtelut, esineiden hintojen vaihtelut \n"
    "  sekä muita erikoisempia tapahtumia. \n"
    "\n"_msg,
    "  Vapaana olevia esineitä voit ostaa aina, kun sinulla on tarpeeksi rahaa. \n"
    "  Tarvittaessa voit ottaa lainaa pankista, mutta lainasta pitää maksaa korkoa,\n"
    "  joten pitkäaikaisen velan ottaminen ei ole suositeltavaa. \n"
    "  Pelin voit lopettaa tarvittaessa näippäinyhdistelmällä Ctrl-C.\n"
    "\n"_msg,
};

}  // namespace

ActionResult showInstructions(Console& console) {
  // Each paragraph already ends with its blank line, so nothing is added between them.
  for (const Message& paragraph : kInstructions) console.out() << paragraph;
  // The pause keeps the text on screen until the player continues, before the menu is drawn again.
  console.pause();
  // ShowMenuAgain keeps the same player at the menu, so reading the rules uses up no turn.
  return ActionResult::ShowMenuAgain;
}

}  // namespace rerizev
