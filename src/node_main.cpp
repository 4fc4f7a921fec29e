// The game as a filter for node: standard input to standard output, never a
// terminal, so its bytes are those of the native program on a pipe. A seed
// given as an argument replaces the clock, as the web page does.
#include "console/random.hpp"
#include "setup/command_line.hpp"
#include "setup/run_game.hpp"
#include "terminals/standard_io.hpp"
#include "traders/computer_traders.hpp"

int main(int argc, char** argv) {
  constexpr auto kSeed = rerizev::SeedArgument::Accepted;
  const auto parsed = rerizev::parseCommandLine({argv + 1, argv + argc}, kSeed);
  if (parsed.error) {
    rerizev::StandardOutput(2) << "rerizev-node.js: " << *parsed.error << '\n';
    return 2;
  }
  if (parsed.line.help) {
    rerizev::StandardOutput(1) << rerizev::commandLineHelp("rerizev-node.js", kSeed);
    return 0;
  }
  if (parsed.line.seed) rerizev::seedRandom(*parsed.line.seed);
  rerizev::NoTerminal terminal;
  rerizev::StandardOutput output;
  rerizev::StandardInput input;
  rerizev::Console console(input, output, terminal);
  console.setColumns(parsed.line.columns);
  return rerizev::runGame(console,
                          {.language = parsed.line.language,
                           .computers = rerizev::computerTraders(parsed.line.seatStrengths())});
}
