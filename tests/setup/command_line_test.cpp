/*
 * Checks the command-line parser over short, long, joined and grouped spellings, where a value may
 * be glued to its letter or follow "=" or come as the next argument. Each call returns a parsed
 * line and an optional error. The accepted cases must give no error, and every refusal is one line
 * ending in " (see --help)". A bare number is taken as a seed only when the caller passes
 * SeedArgument::Accepted; otherwise it is refused. The help text is checked separately for the
 * program name and for mentioning SEED only where a seed is accepted.
 */
#include "setup/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rerizev {
namespace {

// Short names for the two seed modes, so the case tables stay readable.
constexpr auto kRefused = SeedArgument::Refused;
constexpr auto kAccepted = SeedArgument::Accepted;

// Builds a trace label that names every argument and the seed mode, for example "[ -c 3 ], seed
// refused". A failing case is then identifiable among the table's rows.
std::string shown(const std::vector<const char*>& arguments, SeedArgument seed) {
  std::string text = "[";
  for (const char* argument : arguments) text += std::string(" ") + argument;
  return text + " ], seed " + (seed == kAccepted ? "accepted" : "refused");
}

// An option given more than once keeps its last value: {"-c", "1", "-c2"} gives 2. "--" ends the
// options, so "42" after it is taken as the seed.
TEST(CommandLine, TakesTheComputersTheHelpAndTheSeedWhereAccepted) {
  struct Case {
    std::vector<const char*> arguments;
    SeedArgument seed;
    std::size_t computers;
    std::optional<std::uint32_t> seedValue;
    bool help;
  };
  // The seed covers the full unsigned 32-bit range, from 0 to 4294967295. A computer count of 0 is
  // a valid value, not a missing one.
  const Case cases[] = {
      {{}, kRefused, 0, std::nullopt, false},
      {{}, kAccepted, 0, std::nullopt, false},
      {{"-c", "3"}, kRefused, 3, std::nullopt, false},
      {{"--computers", "0"}, kRefused, 0, std::nullopt, false},
      {{"--computers", "8"}, kRefused, 8, std::nullopt, false},
      {{"--computers=5"}, kRefused, 5, std::nullopt, false},
      {{"--computers=8"}, kRefused, 8, std::nullopt, false},
      {{"-h"}, kRefused, 0, std::nullopt, true},
      {{"--help"}, kAccepted, 0, std::nullopt, true},
      {{"-c", "2", "--help"}, kRefused, 2, std::nullopt, true},
      {{"--"}, kRefused, 0, std::nullopt, false},
      {{"123"}, kAccepted, 0, 123, false},
      {{"0"}, kAccepted, 0, 0, false},
      {{"4294967295"}, kAccepted, 0, 4294967295u, false},
      {{"-c", "1", "99"}, kAccepted, 1, 99, false},
      {{"7", "--computers=2"}, kAccepted, 2, 7, false},
      {{"-c", "1", "--", "42"}, kAccepted, 1, 42, false},
      // As getopt spells them: the value joined to the letter, the long
      // name's value as the next argument, letters grouped.
      {{"-c3"}, kRefused, 3, std::nullopt, false},
      {{"-c0"}, kRefused, 0, std::nullopt, false},
      {{"--computers", "3"}, kRefused, 3, std::nullopt, false},
      {{"-hc4"}, kRefused, 4, std::nullopt, true},
      {{"-hh"}, kRefused, 0, std::nullopt, true},
      {{"-c", "1", "-c2"}, kRefused, 2, std::nullopt, false},
      {{"-c8", "17"}, kAccepted, 8, 17, false},
  };
  // Every case is held to no error and all three parsed fields, so an extra field that is set
  // wrongly also fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments, c.seed));
    const ParsedCommandLine parsed = parseCommandLine(c.arguments, c.seed);
    EXPECT_EQ(parsed.error, std::nullopt);
    EXPECT_EQ(parsed.line.computers, c.computers);
    EXPECT_EQ(parsed.line.seed, c.seedValue);
    EXPECT_EQ(parsed.line.help, c.help);
  }
}

// Each refusal names the argument at fault. When no seed is accepted, a bare number is an
// "unexpected argument". When a seed is accepted, the first positional is checked as a seed and a
// second one is unexpected. For example, {"--", "-c"} gives a seed error when a seed is accepted,
// but an unexpected argument otherwise.
TEST(CommandLine, RefusesWithOneLineNamingTheArgument) {
  struct Case {
    std::vector<const char*> arguments;
    SeedArgument seed;
    std::string error;
  };
  // A count error quotes the value alone, even when it was joined to its option, as with "-c9"
  // giving '9'.
  const std::string count = "the number of computer traders must be 0 to 8, not ";
  const std::string follow = "a number from 0 to 8 must follow ";
  const std::string seedRange = "the seed must be a number from 0 to 4294967295, not ";
  // Bytes that are not printable are each shown as '?'. For example, "1\n2" is quoted as '1?2'.
  const Case cases[] = {
      {{"-c", "9"}, kRefused, count + "'9'"},
      {{"-c", "-1"}, kRefused, count + "'-1'"},
      {{"--computers", "x"}, kRefused, count + "'x'"},
      {{"--computers=10"}, kRefused, count + "'10'"},
      {{"--computers="}, kRefused, count + "''"},
      {{"-c", "9"}, kAccepted, count + "'9'"},
      {{"-c"}, kRefused, follow + "'-c'"},
      {{"-c", "2", "--computers"}, kAccepted, follow + "'--computers'"},
      {{"--verbose"}, kRefused, "unknown option '--verbose'"},
      {{"-x"}, kAccepted, "unknown option '-x'"},
      {{"--computer=2"}, kRefused, "unknown option '--computer=2'"},
      {{"-c", "2", "--bogus"}, kRefused, "unknown option '--bogus'"},
      {{"42"}, kRefused, "unexpected argument '42'"},
      {{"-"}, kRefused, "unexpected argument '-'"},
      {{"--", "-c"}, kRefused, "unexpected argument '-c'"},
      {{"1", "2"}, kAccepted, "unexpected argument '2'"},
      {{"4294967296"}, kAccepted, seedRange + "'4294967296'"},
      {{"12a"}, kAccepted, seedRange + "'12a'"},
      {{"--", "-c"}, kAccepted, seedRange + "'-c'"},
      // Control bytes would break the line or reach the terminal as commands.
      {{"-c", "1\n2"}, kRefused, count + "'1?2'"},
      {{"-c9"}, kRefused, count + "'9'"},
      {{"-c33"}, kRefused, count + "'33'"},
      {{"-hx"}, kRefused, "unknown option '-x'"},
      {{"-C3"}, kRefused, "unknown option '-C'"},
      {{"--help=1"}, kRefused, "unknown option '--help=1'"},
      {{"--computers3"}, kRefused, "unknown option '--computers3'"},
      {{"--\x1b[2J\r!\x7f"}, kRefused, "unknown option '--?[2J?!?'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments, c.seed));
    const ParsedCommandLine parsed = parseCommandLine(c.arguments, c.seed);
    // The suffix is appended here, so the table rows hold only the part that differs.
    EXPECT_EQ(parsed.error, c.error + " (see --help)");
  }
}

// A single strength applies to every computer seat, and a list must give exactly one strength per
// seat. Seats left unset are normal. A later -s replaces an earlier one. The pace is optional and
// ranges from 0 to 10000 milliseconds.
TEST(CommandLine, TakesTheStrengthsAndThePaceInEverySpelling) {
  // Single letters keep the expected seat lists short.
  constexpr Strength E = Strength::Easy, N = Strength::Normal, H = Strength::Hard;
  struct Case {
    std::vector<const char*> arguments;
    std::vector<Strength> seats;  // the strength of each computer seat
    std::optional<std::uint32_t> pace;
  };
  const Case cases[] = {
      {{}, {}, std::nullopt},
      {{"-c", "2"}, {N, N}, std::nullopt},
      {{"-s", "easy", "-c", "1"}, {E}, std::nullopt},
      {{"-shard", "-c3"}, {H, H, H}, std::nullopt},
      {{"--strength=normal"}, {}, std::nullopt},
      {{"--strength", "hard", "-c", "2"}, {H, H}, std::nullopt},
      {{"-c", "2", "--strength", "easy,hard"}, {E, H}, std::nullopt},
      {{"--strength=hard,normal,easy", "-c3"}, {H, N, E}, std::nullopt},
      {{"-c", "2", "-s", "easy", "-s", "hard,normal"}, {H, N}, std::nullopt},
      {{"-p", "0"}, {}, 0},
      {{"-p250"}, {}, 250},
      {{"--pace=10000"}, {}, 10000},
      {{"--pace", "1", "-s", "easy", "-c1"}, {E}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments, kRefused));
    const ParsedCommandLine parsed = parseCommandLine(c.arguments);
    EXPECT_EQ(parsed.error, std::nullopt);
    // seatStrengths() expands the parsed strengths to one per computer seat, so {"-c", "2"} alone
    // gives {N, N}.
    EXPECT_EQ(parsed.line.seatStrengths(), c.seats);
    EXPECT_EQ(parsed.line.pace, c.pace);
  }
  // Nine strengths exceed the maximum of 8 computers, so the list is refused as a whole rather
  // than as a count mismatch with -c 8. A count mismatch instead names the number of traders, as
  // with three traders given two strengths.
  const std::string strength =
      "the strength must be easy, normal or hard, or a list of them, one for each computer "
      "trader, not ";
  // The pace must be digits only: a sign or a unit suffix is refused, as is a value past the
  // range, such as 99999999999.
  const std::string pace = "the pace must be 0 to 10000 milliseconds, not ";
  const std::pair<std::vector<const char*>, std::string> refused[] = {
      {{"-s", "Easy"}, strength + "'Easy'"},
      {{"--strength="}, strength + "''"},
      {{"-s", "easy,"}, strength + "'easy,'"},
      {{"-s", ",hard"}, strength + "',hard'"},
      {{"-s", "easy hard"}, strength + "'easy hard'"},
      {{"-c", "8", "-s", "easy,easy,easy,easy,easy,easy,easy,easy,easy"},
       strength + "'easy,easy,easy,easy,easy,easy,easy,easy,easy'"},
      {{"-c", "3", "-s", "easy,hard"},
       "the strengths must be one, or one for each of the 3 computer traders, not 'easy,hard'"},
      {{"-s", "easy,hard"},
       "the strengths must be one, or one for each of the 0 computer traders, not 'easy,hard'"},
      {{"-s"}, "easy, normal or hard (or a list of them) must follow '-s'"},
      {{"--strength"}, "easy, normal or hard (or a list of them) must follow '--strength'"},
      {{"-p", "10001"}, pace + "'10001'"},
      {{"--pace=-1"}, pace + "'-1'"},
      {{"-p", "5s"}, pace + "'5s'"},
      {{"-p", "+5"}, pace + "'+5'"},
      {{"--pace=99999999999"}, pace + "'99999999999'"},
      {{"-p"}, "a number of milliseconds must follow '-p'"},
  };
  for (const auto& [arguments, error] : refused) {
    SCOPED_TRACE(shown(arguments, kRefused));
    EXPECT_EQ(parseCommandLine(arguments).error, error + " (see --help)");
  }
}

// The columns are absent unless given, and any value from 40 to 1000 inclusive is kept as written.
TEST(CommandLine, TakesTheColumnsFromFortyToAThousand) {
  const std::pair<std::vector<const char*>, std::optional<std::size_t>> taken[] = {
      {{}, std::nullopt},
      {{"--columns", "40"}, 40},
      {{"--columns=79"}, 79},
      {{"-w", "1000"}, 1000},
      {{"-w60", "-c", "1"}, 60},
  };
  for (const auto& [arguments, columns] : taken) {
    SCOPED_TRACE(shown(arguments, kRefused));
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    EXPECT_EQ(parsed.error, std::nullopt);
    EXPECT_EQ(parsed.line.columns, columns);
  }
  // An empty value after "=" is refused like a non-number and quoted as ''.
  const std::string width = "the width must be 40 to 1000 columns, not ";
  const std::pair<std::vector<const char*>, std::string> refused[] = {
      {{"--columns", "39"}, width + "'39'"},
      {{"-w", "1001"}, width + "'1001'"},
      {{"--columns=0"}, width + "'0'"},
      {{"-w", "wide"}, width + "'wide'"},
      {{"--columns="}, width + "''"},
      {{"-w"}, "a number of columns must follow '-w'"},
  };
  for (const auto& [arguments, error] : refused) {
    SCOPED_TRACE(shown(arguments, kRefused));
    EXPECT_EQ(parseCommandLine(arguments).error, error + " (see --help)");
  }
}

// The help text starts with a usage line that uses the program name passed in. The SEED operand
// and its description appear only in the accepted mode.
TEST(CommandLine, HelpNamesTheProgramAndTheSeedOnlyWhereItIsAccepted) {
  const std::string plain = commandLineHelp("rerizev", kRefused);
  EXPECT_TRUE(plain.starts_with("Usage: rerizev [OPTION]...\n")) << plain;
  EXPECT_NE(plain.find("-c, --computers N"), std::string::npos);
  EXPECT_NE(plain.find("-s, --strength LEVEL"), std::string::npos);
  EXPECT_NE(plain.find("-p, --pace MS"), std::string::npos);
  EXPECT_NE(plain.find("-h, --help"), std::string::npos);
  EXPECT_EQ(plain.find("SEED"), std::string::npos);

  // The language line is matched whole, including its spacing and the trailing newline.
  EXPECT_NE(plain.find("  -l, --language L      the game's language: fi (Finnish, the default) "
                       "or en\n"),
            std::string::npos)
      << plain;

  const std::string seeded = commandLineHelp("rerizev-node.js", kAccepted);
  EXPECT_TRUE(seeded.starts_with("Usage: rerizev-node.js [OPTION]... [SEED]\n"))
      << seeded;
  EXPECT_NE(seeded.find("\n  SEED "), std::string::npos);
  EXPECT_TRUE(seeded.ends_with("\n"));
}

// Language codes are matched exactly and are case-sensitive; the last one given wins. With no -l
// the parsed language is fi.
TEST(CommandLine, TakesTheLanguageByItsCodeAndRefusesAnyOther) {
  struct Case {
    std::vector<const char*> arguments;
    std::string_view language;  // the code taken, or empty when refused
    std::string error;
  };
  const std::string which = "the language must be fi or en, not ";
  const Case cases[] = {
      {{}, "fi", ""},
      {{"-l", "en"}, "en", ""},
      {{"--language", "en"}, "en", ""},
      {{"--language=en"}, "en", ""},
      {{"--language=en", "-l", "fi"}, "fi", ""},
      {{"-c", "2", "-l", "en"}, "en", ""},
      {{"-l", "EN"}, "", which + "'EN'"},
      {{"--language=sv"}, "", which + "'sv'"},
      {{"--language="}, "", which + "''"},
      {{"-l", "english"}, "", which + "'english'"},
      {{"-l"}, "", "a language (fi or en) must follow '-l'"},
      {{"-c", "1", "--language"}, "", "a language (fi or en) must follow '--language'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments, kAccepted));
    const ParsedCommandLine parsed = parseCommandLine(c.arguments, kAccepted);
    // An empty expected code marks a case that must be refused.
    if (c.language.empty()) {
      EXPECT_EQ(parsed.error, c.error + " (see --help)");
    } else {
      ASSERT_EQ(parsed.error, std::nullopt);
      // The parsed language is a pointer, which is dereferenced only after the ASSERT above has
      // confirmed there was no error.
      EXPECT_EQ(parsed.line.language->code, c.language);
    }
  }
}

}  // namespace
}  // namespace rerizev
