#include "setup/run_game.hpp"

#include <string_view>

#include "console/cp850.hpp"
#include "engine/play_turn.hpp"
#include "setup/catalogue.hpp"
#include "setup/registration.hpp"
#include "setup/settings.hpp"

namespace rerizev {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------\n";

void printWelcome(Output& out) {
  out << "             Vaskelan Rerizev      v.1.0    \n"
      << kSeparator
      << "Tervetuloa pelaamaan Vaskelan Rerizev -peliä. Pelissä on tarkoitus kerätä \n"_cp850
      << "ensimmäisenä kokoon tarvittava rahasumma pelin voittoon. \n"_cp850
      << "Tavoitteeseen pääset vain taidolla, tuurilla sekä lukemalla Vaskelalehteä!\n"_cp850
      << "Kaikki vastaaminen tapahtuu syöttämällä näppäimistöllä lukuja ohjelmaan. \n"_cp850
      << "Näpyteltyäsi luvun, paina enteriä vahvistaaksesi valintasi. \n"_cp850
      << "Hyviä pelihetkiä!\n"_cp850 << kSeparator;
}

// Both early ends: a message and a pause before the program ends.
void endEarly(Console& console, std::string_view message) {
  console.out() << message << '\n';
  console.pause();
}

void playGame(Console& console, const TurnObserver& afterEveryTurn) {
  printWelcome(console.out());
  Game game;
  if (registerPlayers(game, console) == 0) {
    return endEarly(console, "Et antanut pelaajia ja peli lopetetaan.");
  }
  console.out() << "Pelaajat annettu. \n";
  if (setUpCatalogue(game, console) == 0) {
    return endEarly(console, "Et antanut esineitä ja peli lopetetaan."_cp850);
  }
  const GameSettings settings = askSettings(console);
  console.clearScreen();
  game.start(settings);
  while (playTurn(game, console)) {
    if (afterEveryTurn) afterEveryTurn(game);
  }
}

}  // namespace

int runGame(Console& console, const TurnObserver& afterEveryTurn) {
  try {
    playGame(console, afterEveryTurn);
  } catch (const EndOfInput&) {
    console.out() << '\n';
  }
  console.out().flush();
  return 0;
}

}  // namespace rerizev
