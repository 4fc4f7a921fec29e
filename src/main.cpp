/*
 * Parses the arguments and either reports an error with exit status 2 or prints the help with
 * status 0. Otherwise it builds the platform terminal, the standard streams and the console,
 * applies the column and pace settings, and runs the game with computer traders for the seats the
 * arguments choose.
 */
#include <chrono>

#include "setup/command_line.hpp"
#include "setup/run_game.hpp"
#include "terminals/standard_io.hpp"
#include "traders/computer_traders.hpp"

#ifdef _WIN32
#include "terminals/windows_terminal.hpp"
using SystemTerminal = rerizev::WindowsTerminal;
#else
#include "terminals/posix_terminal.hpp"
using SystemTerminal = rerizev::PosixTerminal;
#endif

int main(int argc, char** argv) {
  // argv[0] is skipped; the help text gets the program name as a literal.
  const auto parsed = rerizev::parseCommandLine({argv + 1, argv + argc});
  if (parsed.error) {
    rerizev::StandardOutput(2) << "rerizev: " << *parsed.error << '\n';
    return 2;
  }
  if (parsed.line.help) {
    rerizev::StandardOutput(1) << rerizev::commandLineHelp(
        "rerizev", rerizev::SeedArgument::Refused);
    return 0;
  }
  // Made first and so ended last: the output is drained before the terminal
  // is put back as it was.
  SystemTerminal terminal;
  rerizev::StandardOutput output;
  rerizev::StandardInput input;
  rerizev::Console console(input, output, terminal);
  console.setColumns(parsed.line.columns);
  console.setPace(
      std::chrono::milliseconds(parsed.line.pace.value_or(rerizev::kDefaultPace)));
  return rerizev::runGame(console,
                          {.language = parsed.line.language,
                           .computers = rerizev::computerTraders(parsed.line.seatStrengths())});
}
