// The program's command line: how many computer traders sit at the table,
// how well they play, how fast they answer on a terminal, the game's
// language, and, for the builds that replay a game, the seed that replaces
// the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "traders/computer_traders.hpp"
#include "console/language.hpp"

namespace rerizev {

// The milliseconds a terminal waits before each computer answer unless
// told otherwise, and the most it may be told.
inline constexpr std::uint32_t kDefaultPace = 500;
inline constexpr std::uint32_t kSlowestPace = 10000;

// The narrowest and widest screens --columns takes.
inline constexpr std::size_t kNarrowestColumns = 40;
inline constexpr std::size_t kWidestColumns = 1000;

struct CommandLine {
  std::size_t computers = 0;
  // One strength for every computer trader, or one per computer seat in
  // order; none given: normal.
  std::vector<Strength> strengths;
  // The list as given, for the line that refuses it.
  std::string strengthsGiven;
  // The strength of the computer trader in seat `seat` (from 1).
  Strength strengthOf(std::size_t seat) const {
    if (strengths.empty()) return Strength::Normal;
    return strengths.size() == 1 ? strengths.front() : strengths[seat - 1];
  }
  // One strength a seat for `computers` traders.
  std::vector<Strength> seatStrengths() const {
    std::vector<Strength> seats;
    for (std::size_t seat = 1; seat <= computers; ++seat) seats.push_back(strengthOf(seat));
    return seats;
  }
  // Nothing when not given: the native program then paces at the default,
  // the web page only when it asks.
  std::optional<std::uint32_t> pace;
  std::optional<std::uint32_t> seed;
  // Nothing when not given: a terminal's own width, else 80.
  std::optional<std::size_t> columns;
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

// Options are spelled as getopt spells them: an option's value follows it
// as the next argument, joined to its letter ("-c3") or after '=' to its
// long name ("--computers=3"), and letters without values may be grouped
// ("-hc3"). "-c N" / "--computers N" (N from 0 to 8), "-s LEVEL" /
// "--strength LEVEL" (easy, normal or hard, or a comma-separated list of
// them with one for each computer trader), "-p MS" / "--pace MS" (0 to
// 10000), "-l L" / "--language L" (a language's code: fi, en), "-w N" /
// "--columns N" (40 to 1000), "-h" / "--help", and, where the seed is accepted, one number
// from 0 to 4294967295. "--" ends the options.
ParsedCommandLine parseCommandLine(std::span<const char* const> arguments,
                                   SeedArgument seed = SeedArgument::Refused);

// The help that --help prints, for the program named `program`.
std::string commandLineHelp(std::string_view program, SeedArgument seed);

}  // namespace rerizev
