#include "actions/instructions.hpp"

#include <string_view>

#include "console/cp850.hpp"

namespace rerizev {
namespace {

// Trailing blanks are part of the text.
constexpr std::string_view kInstructions[] = {
    "Ohjeet: "_cp850,
    ""_cp850,
    "  Pelissä on tarkoitus kerätä mahdollisimman paljon rahaa. Se, joka ekana"_cp850,
    "  saa kokoon tarvittavan rahasumman, voittaa pelin. Rahaa voit yrittää saada"_cp850,
    "  ostamalla halpoja esineitä ja myymällä ne sitten pois kalliimmalla. "_cp850,
    "  Kaikki esineet kulkevat pankin kautta, joten kalliit esineet saa kyllä "_cp850,
    "  yleensä myytyä helposti pois. Et siis voi ostaa esineitä suoraan toisilta "_cp850,
    "  pelaajilta. Voittaessasi pelin sinulla ei saa olla velkaa. Myymättä jääneet"_cp850,
    "  esineet eivät haittaa. Varallisuus -kohtaan huomioidaan rahasi, velkasi ja "_cp850,
    "  esineissäsi kiinni oleva summa. "_cp850,
    ""_cp850,
    "  Pelin kantava voima on Devirivovovu. Vaskelalehdessä ilmoitetaan "_cp850,
    "  aina uusimmat pörssikurssien heilahtelut, esineiden hintojen vaihtelut "_cp850,
    "  sekä muita erikoisempia tapahtumia. "_cp850,
    ""_cp850,
    "  Vapaana olevia esineitä voit ostaa aina, kun sinulla on tarpeeksi rahaa. "_cp850,
    "  Tarvittaessa voit ottaa lainaa pankista, mutta lainasta pitää maksaa korkoa,"_cp850,
    "  joten pitkäaikaisen velan ottaminen ei ole suositeltavaa. "_cp850,
    "  Pelin voit lopettaa tarvittaessa näippäinyhdistelmällä Ctrl-C."_cp850,
    ""_cp850,
};

}  // namespace

ActionResult showInstructions(Console& console) {
  for (std::string_view line : kInstructions) console.out() << line << '\n';
  console.pause();
  return ActionResult::ShowMenuAgain;
}

}  // namespace rerizev
