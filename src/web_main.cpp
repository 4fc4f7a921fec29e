// The game on its web page: the page's terminal, and the seed the page gives
// as the first argument (drawn from the clock for a new game, recorded for a
// game it continues).
#include "console/random.hpp"
#include "setup/run_game.hpp"
#include "terminals/web_terminal.hpp"

int main(int argc, char** argv) {
  if (argc > 1) {
    if (const auto seed = rerizev::parseSeed(argv[1])) rerizev::seedRandom(*seed);
  }
  rerizev::WebTerminal terminal;
  rerizev::WebInput input;
  rerizev::WebOutput output;
  rerizev::Console console(input, output, terminal);
  const int status = rerizev::runGame(console);
  rerizev::announceGameOver();
  return status;
}
