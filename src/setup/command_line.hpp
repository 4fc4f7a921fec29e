// The program's command line: how many computer traders sit at the table,
// the game's language, and, for the builds that replay a game, the seed
// that replaces the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/language.hpp"

namespace rerizev {

struct CommandLine {
  std::size_t computers = 0;
  std::optional<std::uint32_t> seed;
  bool help = false;
  const Language* language = &kFinnish;
};

// What the program accepts besides the options every build takes.
enum class SeedArgument { Refused, Accepted };

// The command line without the program's name, or the one line (without
// its end) that says what was not understood.
struct ParsedCommandLine {
  CommandLine line;
  std::optional<std::string> error;
};

// Accepts "-c N", "--computers N" and "--computers=N" (N from 0 to 8),
// "-l L", "--language L" and "--language=L" (L a language's code: fi, en),
// "-h" and "--help", and, where the seed is accepted, one number from 0 to
// 4294967295. "--" ends the options.
ParsedCommandLine parseCommandLine(std::span<const char* const> arguments,
                                   SeedArgument seed = SeedArgument::Refused);

// The help that --help prints, for the program named `program`.
std::string commandLineHelp(std::string_view program, SeedArgument seed);

}  // namespace rerizev
