// The game as a filter for node: standard input to standard output, never a
// terminal, so its bytes are those of the native program on a pipe. A seed
// given as the first argument replaces the clock, as the web page does.
#include <iostream>
#include <ostream>

#include "console/random.hpp"
#include "console/standard_output.hpp"
#include "setup/run_game.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 1) {
    const auto seed = rerizev::parseSeed(argv[1]);
    if (!seed) {
      std::cerr << "usage: rerizev-node.js [seed from 0 to 4294967295]\n";
      return 2;
    }
    rerizev::seedRandom(*seed);
  }
  rerizev::NoTerminal terminal;
  rerizev::StandardOutput standardOutput;
  std::ostream out(&standardOutput);
  rerizev::Console console(std::cin, out, terminal);
  return rerizev::runGame(console);
}
