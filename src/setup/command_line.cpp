#include "setup/command_line.hpp"

#include "console/random.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev {
namespace {

std::optional<std::size_t> parseComputers(std::string_view text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto count = static_cast<std::size_t>(text[0] - '0');
  if (count > kMostComputerTraders) return std::nullopt;
  return count;
}

// The argument is quoted with its control bytes shown as '?', so that the
// message stays one line and sends the terminal no commands.
ParsedCommandLine failure(std::string_view what, std::string_view argument) {
  std::string shown(argument);
  for (char& byte : shown) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f') byte = '?';
  }
  ParsedCommandLine parsed;
  parsed.error = std::string(what) + " '" + shown + "' (see --help)";
  return parsed;
}

// "fi or en": the codes of the languages the game speaks.
std::string languageCodes(std::string_view lastJoin) {
  std::string codes(kFinnish.code);
  const auto translated = translatedLanguages();
  for (std::size_t i = 0; i < translated.size(); ++i) {
    codes += i + 1 == translated.size() ? lastJoin : ", ";
    codes += translated[i].code;
  }
  return codes;
}

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const char* const> arguments,
                                   SeedArgument seed) {
  ParsedCommandLine parsed;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
      parsed.line.help = true;
    } else if (!optionsEnded && (argument == "-c" || argument == "--computers" ||
                                 argument.starts_with("--computers="))) {
      std::string_view value;
      if (argument.starts_with("--computers=")) {
        value = argument.substr(argument.find('=') + 1);
      } else if (at + 1 < arguments.size()) {
        value = arguments[++at];
      } else {
        return failure("a number from 0 to 8 must follow", argument);
      }
      const std::optional<std::size_t> count = parseComputers(value);
      if (!count)
        return failure("the number of computer traders must be 0 to 8, not", value);
      parsed.line.computers = *count;
    } else if (!optionsEnded && (argument == "-l" || argument == "--language" ||
                                 argument.starts_with("--language="))) {
      std::string_view value;
      if (argument.starts_with("--language=")) {
        value = argument.substr(argument.find('=') + 1);
      } else if (at + 1 < arguments.size()) {
        value = arguments[++at];
      } else {
        return failure("a language (" + languageCodes(" or ") + ") must follow", argument);
      }
      parsed.line.language = findLanguage(value);
      if (parsed.line.language == nullptr) {
        return failure("the language must be " + languageCodes(" or ") + ", not", value);
      }
    } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      return failure("unknown option", argument);
    } else if (seed == SeedArgument::Accepted && !parsed.line.seed) {
      parsed.line.seed = parseSeed(argument);
      if (!parsed.line.seed) {
        return failure("the seed must be a number from 0 to 4294967295, not", argument);
      }
    } else {
      return failure("unexpected argument", argument);
    }
  }
  return parsed;
}

std::string commandLineHelp(std::string_view program, SeedArgument seed) {
  const bool seeded = seed == SeedArgument::Accepted;
  std::string help =
      "Usage: " + std::string(program) + " [--computers N]" + (seeded ? " [SEED]" : "") +
      "\n"
      "Vaskelan Rerizev, a hot-seat trading game for the console.\n"
      "\n"
      "  -c, --computers N  seat N computer traders (0 to 8) before the people\n"
      "  -l, --language L   the game's language: " + languageCodes(", ") +
      " (fi, Finnish, is the default)\n"
      "  -h, --help         show this help and exit\n";
  if (seeded) {
    help +=
        "  SEED               seed the game's draws (0 to 4294967295) instead of\n"
        "                     the clock, to replay a game\n";
  }
  return help;
}

}  // namespace rerizev
