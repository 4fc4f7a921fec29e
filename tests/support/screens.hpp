// Expected screen pieces that several tests compare against: the tables'
// tops, the pause, the prompts, the round banner, the menu and the victory
// screen. Each is written once here, in the game's code page; the rows and
// values that differ stay in the tests.
#pragma once

#include <cstdint>
#include <string>

#include "support/game_script.hpp"

namespace rerizev::testing {

// Inline so that a test's own constants built from these are initialised
// after them.
inline const std::string kStandingsTop = cp850(
    "Tilanne: \n"
    "\n"
    "    Pelaaja:               Rahaa:   Velkaa:  Esineitä:  Varallisuus:\n"
    "    ---------------------------------------------------------------------\n");

inline const std::string kMarketTop = cp850(
    "Esineet: \n"
    "\n"
    "    Esine:               Lukumäärä:     Hinta:    Hinta-alue: \n"
    "    ------------------------------------------------------------------------\n");

// The rule above and below the winner's line.
inline const std::string kRule =
    "----------------------------------------------------------------------------\n";

// The pause as a pipe shows it: the request, then the line end after the key.
inline const std::string kPause = "Press any key to continue . . . \n";

// Asked after every round opening.
inline const std::string kPromptToContinue = cp850(
    "\nPaina mitä tahansa enteriä jatkaaksesi, tai kirjoita L "
    "lopettaaksesi pelin. \n");

// The first line of a round opening.
std::string banner(std::uint32_t round, std::uint32_t winningSum = 1000);

// The notice and pause for a player ruined by debt, named by its label.
std::string removal(const std::string& label);

// The seven choices and the question to the named player.
std::string menu(const std::string& name);

// The message of a number outside minimum - maximum.
std::string rangeMessage(std::uint32_t minimum, std::uint32_t maximum);

// The victory screen: the standings (top and rows), the winner by label, the
// sponsor block (empty, or its line and the names ending in "\n"), and the
// closing request.
std::string victoryScreen(const std::string& standings, const std::string& winnerLabel,
                          const std::string& sponsorBlock);

}  // namespace rerizev::testing
