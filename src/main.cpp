#include <iostream>
#include <ostream>

#include "console/standard_output.hpp"
#include "setup/run_game.hpp"

#ifdef _WIN32
#include "console/windows_terminal.hpp"
using SystemTerminal = rerizev::WindowsTerminal;
#else
#include "console/posix_terminal.hpp"
using SystemTerminal = rerizev::PosixTerminal;
#endif

int main() {
  std::ios::sync_with_stdio(false);
  // Made first and so ended last: the output is drained before the terminal
  // is put back as it was.
  SystemTerminal terminal;
  rerizev::StandardOutput standardOutput;
  std::ostream out(&standardOutput);
  rerizev::Console console(std::cin, out, terminal);
  return rerizev::runGame(console);
}
