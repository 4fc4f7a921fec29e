#include <iostream>

#include "console/posix_terminal.hpp"
#include "setup/run_game.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  rerizev::PosixTerminal terminal;
  rerizev::Console console(std::cin, std::cout, terminal);
  return rerizev::runGame(console);
}
