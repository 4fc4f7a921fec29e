#include "setup/run_game.hpp"
#include "terminals/standard_io.hpp"

#ifdef _WIN32
#include "terminals/windows_terminal.hpp"
using SystemTerminal = rerizev::WindowsTerminal;
#else
#include "terminals/posix_terminal.hpp"
using SystemTerminal = rerizev::PosixTerminal;
#endif

int main() {
  // Made first and so ended last: the output is drained before the terminal
  // is put back as it was.
  SystemTerminal terminal;
  rerizev::StandardOutput output;
  rerizev::StandardInput input;
  rerizev::Console console(input, output, terminal);
  return rerizev::runGame(console);
}
