// The game on its web page: the page's terminal, and the arguments the page
// gives: the seed first (drawn from the clock for a new game, recorded for a
// game it continues), then "--computers N" for the computer traders seated
// before the people, "--strength LEVEL" for how well they play, "--pace MS"
// for how long the page lingers over each of their answers and "--language
// L" for the game's language (fi when not given). The page checks what it
// passes; should an argument still not be understood, the game says so on
// the browser's console and is played in Finnish without computer traders,
// seeded by the first argument as before the traders came, rather than not
// at all.
#include <emscripten/console.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/random.hpp"
#include "setup/command_line.hpp"
#include "setup/run_game.hpp"
#include "terminals/web_terminal.hpp"
#include "traders/computer_traders.hpp"

int main(int argc, char** argv) {
  const auto parsed =
      rerizev::parseCommandLine({argv + 1, argv + argc}, rerizev::SeedArgument::Accepted);
  std::vector<rerizev::Strength> strengths = parsed.line.seatStrengths();
  std::optional<std::uint32_t> seed = parsed.line.seed;
  const rerizev::Language* language = parsed.line.language;
  if (parsed.error) {
    const std::string warning = "rerizev: " + *parsed.error + "; no computer traders";
    emscripten_console_warn(warning.c_str());
    strengths.clear();
    language = &rerizev::kFinnish;
    seed = argc > 1 ? rerizev::parseSeed(argv[1]) : std::nullopt;
  }
  if (seed) rerizev::seedRandom(*seed);
  rerizev::WebTerminal terminal;
  rerizev::WebInput input;
  rerizev::WebOutput output;
  rerizev::Console console(input, output, terminal);
  // The page lingers over the computers' answers only when it asks to.
  console.setPace(std::chrono::milliseconds(parsed.line.pace.value_or(0)));
  if (!parsed.error) console.setColumns(parsed.line.columns);
  const int status =
      rerizev::runGame(console, {.language = language,
                                 .computers = rerizev::computerTraders(strengths)});
  rerizev::announceGameOver();
  return status;
}
