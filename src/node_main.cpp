// The game as a filter for node: standard input to standard output, never a
// terminal, so its bytes are those of the native program on a pipe. A seed
// given as the first argument replaces the clock, as the web page does.
#include "console/random.hpp"
#include "setup/run_game.hpp"
#include "terminals/standard_io.hpp"

int main(int argc, char** argv) {
  if (argc > 1) {
    const auto seed = rerizev::parseSeed(argv[1]);
    if (!seed) {
      rerizev::StandardOutput(2)
          << "usage: rerizev-node.js [seed from 0 to 4294967295]\n";
      return 2;
    }
    rerizev::seedRandom(*seed);
  }
  rerizev::NoTerminal terminal;
  rerizev::StandardOutput output;
  rerizev::StandardInput input;
  rerizev::Console console(input, output, terminal);
  return rerizev::runGame(console);
}
