/*
 * Builds the Finnish texts that tests expect on screen. Literal text goes through cp850 so that it
 * matches the game's code page, while labels, names and standings are appended exactly as given.
 */
#include "support/screens.hpp"

namespace rerizev::testing {

std::string banner(std::uint32_t round, std::uint32_t winningSum) {
  return cp850("Pelikierros " + std::to_string(round) +
               " alkaa.          Rahamäärä, jolla voittaa pelin: " +
               std::to_string(winningSum) + "\n");
}

// The label is not converted, so callers pass it already in the code page; the pause follows the
// notice.
std::string removal(const std::string& label) {
  return "Pelaajalla " + label + " on yli miljoona velkaa. \n" +
         cp850("Hänet poistetaan pelistä turvallisuussyistä. \n") + kPause;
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

std::string rangeMessage(std::uint32_t minimum, std::uint32_t maximum) {
  return cp850("VIRHE: Valinta pitää olla välillä ") + std::to_string(minimum) + " - " +
         std::to_string(maximum) + ".\n";
}

std::string victoryScreen(const std::string& standings, const std::string& winnerLabel,
                          const std::string& sponsorBlock) {
  // Only ASCII literals appear here, so nothing is converted; an empty sponsor block puts the rule
  // straight after the blank line.
  return "\n" + standings + "\n\n\n" + kRule + "\n" + "       Pelaaja " + winnerLabel +
         " voitti!!!! \n" + "\n" + sponsorBlock + kRule + "\n" +
         "Kirjoita L lopettaaksesi pelin. \n";
}

}  // namespace rerizev::testing
