#include <iostream>
#include <ostream>

#include "console/posix_terminal.hpp"
#include "console/standard_output.hpp"
#include "setup/run_game.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  rerizev::StandardOutput standardOutput;
  std::ostream out(&standardOutput);
  rerizev::PosixTerminal terminal;
  rerizev::Console console(std::cin, out, terminal);
  return rerizev::runGame(console);
}
