/*
 * Turns the program's arguments into a CommandLine, or into a single error line. Parser walks the
 * arguments once and sends each to operand, long-option or letter-group handling. Value options
 * are looked up in kValueOptions, and each option's take function checks the value and stores it
 * in the line; on a bad value it returns error text, and failure() appends the quoted argument to
 * it. The first error stops the walk and discards everything parsed so far. After the walk, the
 * strength list is checked against the computer count, because the two options may come in either
 * order.
 */
#include "setup/command_line.hpp"

#include <charconv>

#include "console/random.hpp"

namespace rerizev {
namespace {

// An option that takes a value: its letter, its long name, what the error
// says when the value is missing (where "%s" stands, the codes of the
// languages the game has), and how the value is taken (an error line, or
// nothing once it is stored).
struct ValueOption {
  char letter;
  std::string_view name;
  std::string_view missing;
  // On refusal, returns the text that precedes the quoted value in the error line.
  std::optional<std::string> (*take)(std::string_view value, CommandLine& line);
};

std::optional<std::string> takeComputers(std::string_view value, CommandLine& line) {
  // Only one digit is accepted, so "10", "+3" and "" are all refused, as is any digit above
  // kMostComputerTraders.
  if (value.size() != 1 || value[0] < '0' || value[0] > '9' ||
      static_cast<std::size_t>(value[0] - '0') > kMostComputerTraders) {
    return "the number of computer traders must be 0 to 8, not";
  }
  line.computers = static_cast<std::size_t>(value[0] - '0');
  return std::nullopt;
}

// One strength, or a comma-separated list of them, one per computer seat.
std::optional<std::string> takeStrength(std::string_view value, CommandLine& line) {
  std::vector<Strength> strengths;
  // When no comma is left, `comma` is npos and the substr takes the rest of the value; "easy,hard"
  // gives the pieces "easy" and "hard".
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    const std::optional<Strength> strength = strengthNamed(value.substr(start, comma - start));
    // The list is refused once it would grow past kMostComputerTraders entries, before the extra
    // one is stored.
    if (!strength || strengths.size() == kMostComputerTraders) {
      return "the strength must be easy, normal or hard, or a list of them, one for each "
             "computer trader, not";
    }
    strengths.push_back(*strength);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A later -s replaces the earlier list entirely.
  line.strengths = std::move(strengths);
  // The raw text is kept so that the count check after the walk can quote it.
  line.strengthsGiven = value;
  return std::nullopt;
}

std::optional<std::string> takePace(std::string_view value, CommandLine& line) {
  std::uint32_t pace = 0;
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, pace);
  // from_chars refuses a leading sign or space and reports overflow; `stop != end` refuses
  // trailing text such as "500ms".
  if (value.empty() || error != std::errc{} || stop != end || pace > kSlowestPace) {
    return "the pace must be 0 to 10000 milliseconds, not";
  }
  line.pace = pace;
  return std::nullopt;
}

std::optional<std::string> takeColumns(std::string_view value, CommandLine& line) {
  std::size_t columns = 0;
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, columns);
  if (value.empty() || error != std::errc{} || stop != end || columns < kNarrowestColumns ||
      columns > kWidestColumns) {
    return "the width must be 40 to 1000 columns, not";
  }
  line.columns = columns;
  return std::nullopt;
}

// Declared here so that the table below can name it; its body further down uses languageCodes.
std::optional<std::string> takeLanguage(std::string_view value, CommandLine& line);

// "h" and "help" take no value and are handled by the parser before any table lookup, so they have
// no entry.
constexpr ValueOption kValueOptions[] = {
    {'c', "computers", "a number from 0 to 8 must follow", takeComputers},
    {'s', "strength", "easy, normal or hard (or a list of them) must follow", takeStrength},
    {'p', "pace", "a number of milliseconds must follow", takePace},
    {'l', "language", "a language (%s) must follow", takeLanguage},
    {'w', "columns", "a number of columns must follow", takeColumns},
};

// The argument is quoted with its control bytes shown as '?', so that the
// message stays one line and sends the terminal no commands.
ParsedCommandLine failure(std::string_view what, std::string_view argument) {
  std::string shown(argument);
  for (char& byte : shown) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f') byte = '?';
  }
  ParsedCommandLine parsed;
  // For example, "unknown option" with the argument "-x" gives: unknown option '-x' (see --help).
  parsed.error = std::string(what) + " '" + shown + "' (see --help)";
  return parsed;
}

// "fi or en": the codes of the languages the game speaks, from every
// catalogue compiled in, Finnish's followed by `afterFinnish`.
std::string languageCodes(std::string_view lastJoin, std::string_view afterFinnish = "") {
  std::string codes = std::string(kFinnish.code) + std::string(afterFinnish);
  const auto translated = translatedLanguages();
  // With one translation, say en, after Finnish's fi, the result is "fi or en"; with more, each
  // joins with ", " except the last, which joins with `lastJoin`.
  for (std::size_t i = 0; i < translated.size(); ++i) {
    codes += i + 1 == translated.size() ? lastJoin : ", ";
    codes += translated[i].code;
  }
  return codes;
}

// What an option's error says when its value is missing.
std::string missingValue(const ValueOption& option) {
  std::string missing(option.missing);
  if (const std::size_t codes = missing.find("%s"); codes != std::string::npos) {
    // Only the first "%s" is replaced.
    missing.replace(codes, 2, languageCodes(" or "));
  }
  return missing;
}

std::optional<std::string> takeLanguage(std::string_view value, CommandLine& line) {
  line.language = findLanguage(value);
  if (line.language == nullptr) {
    // An unknown code puts Finnish back, so the line's language pointer is never left null.
    line.language = &kFinnish;
    return "the language must be " + languageCodes(" or ") + ", not";
  }
  return std::nullopt;
}


const ValueOption* optionLettered(char letter) {
  for (const ValueOption& option : kValueOptions) {
    if (option.letter == letter) return &option;
  }
  return nullptr;
}

const ValueOption* optionNamed(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Reads the options and arguments one at a time.
class Parser {
 public:
  Parser(std::span<const char* const> arguments, SeedArgument seed)
      : arguments_(arguments), seed_(seed) {}

  ParsedCommandLine parse() {
    // The loop ends at the first error; takeNext may move `at_` forward inside the body.
    for (; at_ < arguments_.size() && !parsed_.error; ++at_) {
      const std::string_view argument = arguments_[at_];
      // As getopt does, a lone "-" and everything after "--" are operands.
      if (optionsEnded_ || argument == "-" || !argument.starts_with('-')) {
        operand(argument);
      } else if (argument == "--") {
        optionsEnded_ = true;
      } else if (argument.starts_with("--")) {
        longOption(argument);
      } else {
        letters(argument);
      }
    }
    const CommandLine& line = parsed_.line;
    // Checked only after the walk, so "-s easy,hard -c 2" works as well as "-c 2 -s easy,hard". A
    // single strength fits any count; "-c 3 -s easy,hard" fails and quotes "easy,hard".
    if (!parsed_.error && line.strengths.size() > 1 && line.strengths.size() != line.computers) {
      fail("the strengths must be one, or one for each of the " +
               std::to_string(line.computers) + " computer traders, not",
           line.strengthsGiven);
    }
    return parsed_;
  }

 private:
  void longOption(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    // With no '=', the substr takes everything after "--". "--help=x" therefore looks up "help" in
    // the table, finds nothing, and is an unknown option.
    const std::string_view name = argument.substr(2, equals - 2);
    if (name == "help" && equals == std::string_view::npos) {
      parsed_.line.help = true;
      return;
    }
    const ValueOption* option = optionNamed(name);
    if (option == nullptr) return fail("unknown option", argument);
    // An empty value, as in "--pace=", still goes to the option's take function, which decides
    // whether to accept it.
    if (equals != std::string_view::npos) return take(*option, argument.substr(equals + 1));
    takeNext(*option, argument);
  }

  // "-h", "-c3", "-c 3", "-hc3".
  void letters(std::string_view argument) {
    // In "-hc3", 'h' sets help and 'c' takes "3" from the rest of the same argument. In "-ch", the
    // "h" becomes the computers value.
    for (std::size_t i = 1; i < argument.size(); ++i) {
      if (argument[i] == 'h') {
        parsed_.line.help = true;
        continue;
      }
      const ValueOption* option = optionLettered(argument[i]);
      if (option == nullptr) {
        // The error quotes only the unknown letter as "-x", not the whole group.
        const char unknown[] = {'-', argument[i]};
        return fail("unknown option", {unknown, sizeof unknown});
      }
      if (i + 1 < argument.size()) return take(*option, argument.substr(i + 1));
      return takeNext(*option, argument);
    }
  }

  void takeNext(const ValueOption& option, std::string_view argument) {
    // The next argument is taken even if it starts with '-', so "-c -h" hands "-h" to computers.
    // Only the end of the arguments counts as a missing value.
    if (at_ + 1 >= arguments_.size()) return fail(missingValue(option), argument);
    // Pre-increment, so the loop's own increment then moves past the consumed value.
    take(option, arguments_[++at_]);
  }

  void take(const ValueOption& option, std::string_view value) {
    if (std::optional<std::string> error = option.take(value, parsed_.line)) {
      fail(*error, value);
    }
  }

  void operand(std::string_view argument) {
    // At most one seed. Builds that refuse seeds reject every operand.
    if (seed_ != SeedArgument::Accepted || parsed_.line.seed) {
      return fail("unexpected argument", argument);
    }
    parsed_.line.seed = parseSeed(argument);
    if (!parsed_.line.seed) {
      fail("the seed must be a number from 0 to 4294967295, not", argument);
    }
  }

  void fail(std::string_view what, std::string_view argument) {
    // Replaces the whole result, discarding the options read so far; the error it sets ends the
    // parse loop.
    parsed_ = failure(what, argument);
  }

  std::span<const char* const> arguments_;
  SeedArgument seed_;
  // Index of the argument being read, shared by parse and takeNext.
  std::size_t at_ = 0;
  bool optionsEnded_ = false;
  ParsedCommandLine parsed_;
};

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const char* const> arguments,
                                   SeedArgument seed) {
  return Parser(arguments, seed).parse();
}

std::string commandLineHelp(std::string_view program, SeedArgument seed) {
  const bool seeded = seed == SeedArgument::Accepted;
  std::string help =
      "Usage: " + std::string(program) + " [OPTION]..." + (seeded ? " [SEED]" : "") +
      "\n"
      "Vaskelan Rerizev, a hot-seat trading game for the console.\n"
      "\n"
      "  -c, --computers N     seat N computer traders (0 to 8) before the people\n"
      "  -s, --strength LEVEL  how well they play: easy, normal (the default) or hard,\n"
      "                        for every computer trader, or a list of them, one\n"
      "                        for each in seat order (-c 2 -s easy,hard)\n"
      "  -p, --pace MS         on a terminal, wait MS milliseconds before each\n"
      "                        computer answer and 3 times as long before the\n"
      "                        screen is cleared after it (0 to 10000, default 500;\n"
      "                        0 for no waits)\n"
      "  -l, --language L      the game's language: " +
      languageCodes(" or ", " (Finnish, the default)") + "\n"
      "  -w, --columns N       lay the screens out for N columns (40 to 1000;\n"
      "                        default: a terminal's own width, else 80)\n"
      "  -h, --help            show this help and exit\n";
  // The SEED line, like " [SEED]" in the usage line, appears only for builds that accept a seed.
  if (seeded) {
    help +=
        "  SEED                  seed the game's draws (0 to 4294967295) instead of\n"
        "                        the clock, to replay a game\n";
  }
  return help;
}

}  // namespace rerizev
