/*
 * Generates random but reproducible keyboard input from a seeded generator, plays it as a whole
 * game and splits the output into screens. keyboardFor writes player names, then a menu of own
 * items or a skip, then settings or defaults, then random lines. inEnglish swaps the answer
 * letters for the English game. playGenerated stops after kMostTurns turns. screensOf breaks the
 * output at each clear and counts lines, pauses and the runs of digits on each screen.
 */
#include "support/generated_games.hpp"

#include <utility>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev::testing {
namespace {

// Output to a terminal (so the screen is cleared), input from a pipe (so a
// pause reads a line).
class ClearingTerminal final : public Terminal {
 public:
  // Reporting a terminal on output makes the game write clear sequences, which screensOf uses to
  // split screens.
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return false; }
  bool waitForKey() override { return false; }
};

// A line somebody types somewhere in a game: menu choices, amounts, the
// answer letters and words that begin with them, blanks and refusals.
std::string someLine(Generator& generator) {
  // The entries "1", "2", "3" and "6" appear twice, so they are drawn about twice as often as the
  // other lines.
  static const char* const kLines[] = {"1",  "2",   "3",     "4",  "5",   "6",   "7",
                                       "",   "1",   "2",     "3",  "6",   "9",   "0",
                                       "K",  "E",   "k",     "e",  "L",   " 2 ", "10",
                                       "50", "-3",  "Kello", "x",  "999", "  ",  "Y"};
  // One line in four is a number from 1 to 120 instead of a table entry.
  if (draw(generator, 0, 3) == 0) return std::to_string(draw(generator, 1, 120));
  std::string line = kLines[draw(generator, 0, std::size(kLines) - 1)];
  // The prompt to continue ends the game only now and then.
  if (line == "L" && draw(generator, 0, 4) != 0) line = "";
  return line;
}

}  // namespace

// Both bounds are inclusive, so draw(g, 0, 3) == 0 has a chance of one in four.
std::uint32_t draw(Generator& generator, std::uint32_t lo, std::uint32_t hi) {
  return std::uniform_int_distribution<std::uint32_t>(lo, hi)(generator);
}

std::string keyboardFor(Generator& generator, std::size_t people) {
  static const char* const kNames[] = {"Aino", "Eero", "Liisa", "Kalle 7", "Ella"};
  std::vector<std::string> lines;
  for (std::size_t person = 0; person < people; ++person) {
    // About one name in ten is preceded by a 21-byte line of 'n'.
    if (draw(generator, 0, 9) == 0) lines.emplace_back(21, 'n');
    lines.emplace_back(kNames[draw(generator, 0, std::size(kNames) - 1)]);
  }
  // The blank line ends the list of names.
  lines.emplace_back("");
  if (draw(generator, 0, 5) == 0) {
    // The players' own items, one refused as a repeat.
    for (const char* line : {"K", "Lamppu", "1", "40", "8", "3", "Lamppu", "Kivi 2", "5",
                             "90", "7", "2", ""}) {
      lines.emplace_back(line);
    }
  } else {
    lines.emplace_back(draw(generator, 0, 1) == 0 ? "E" : "x");
    lines.emplace_back("e");
  }
  if (draw(generator, 0, 3) == 0) {
    lines.emplace_back("K");
    // The winning sum is drawn 1 to 300 above the start money, so it always exceeds the start
    // money.
    const std::uint32_t start = draw(generator, 1, 200);
    for (const std::uint32_t value :
         {start, start + draw(generator, 1, 300), draw(generator, 0, 30),
          draw(generator, 1, 12), draw(generator, 1, 12), draw(generator, 1, 3000)}) {
      lines.push_back(std::to_string(value));
    }
  } else {
    lines.emplace_back("E");
  }
  const std::uint32_t more = draw(generator, 20, 300);
  for (std::uint32_t i = 0; i < more; ++i) lines.push_back(someLine(generator));
  std::string keyboard;
  for (const std::string& line : lines) keyboard += line + "\n";
  return keyboard;
}

std::string inEnglish(std::string keys) {
  // Each pair swaps both ways and applies to every byte, names included: "Kello" becomes "Ynqqo".
  static constexpr std::pair<char, char> kSwaps[] = {{'K', 'Y'}, {'E', 'N'}, {'L', 'Q'},
                                                     {'k', 'y'}, {'e', 'n'}, {'l', 'q'}};
  for (char& byte : keys) {
    for (const auto& [finnish, english] : kSwaps) {
      if (byte == finnish) {
        byte = english;
        break;
      }
      if (byte == english) {
        byte = finnish;
        break;
      }
    }
  }
  return keys;
}

std::vector<Screen> screensOf(const std::string& output, std::string_view pause) {
  // Screen 0 holds whatever comes before the first clear.
  std::vector<Screen> screens(1);
  for (std::size_t at = 0; at < output.size();) {
    if (output.compare(at, kClear.size(), kClear) == 0) {
      screens.emplace_back();
      at += kClear.size();
    } else if (output.compare(at, pause.size(), pause) == 0) {
      ++screens.back().pauses;
      at += pause.size();
    } else if (output[at] >= '0' && output[at] <= '9') {
      const std::size_t end = output.find_first_not_of("0123456789", at);
      screens.back().numbers.push_back(output.substr(at, end - at));
      // A run of digits reaching the end of the output ends the scan.
      at = end == std::string::npos ? output.size() : end;
    } else {
      if (output[at] == '\n') ++screens.back().lines;
      ++at;
    }
  }
  return screens;
}

std::string playGenerated(const std::string& keys, std::uint32_t seed, const Language& language,
                          std::size_t computers, std::size_t columns) {
  seedRandom(seed);
  StringSource in(keys);
  StringOutput out;
  ClearingTerminal terminal;
  Console console(in, out, terminal);
  console.setColumns(columns);
  std::size_t turns = 0;
  runGame(console, {.language = &language,
                    .computers = computerTraders(computers),
                    .afterEveryTurn = [&turns](const Game&) {
                      // Throwing EndOfInput at kMostTurns ends an endless game as if its input had
                      // run out.
                      if (++turns == kMostTurns) throw EndOfInput{};
                    }});
  return out.str();
}

std::string describe(const std::vector<Screen>& screens, std::size_t index) {
  // An index past the last screen gives a fixed text instead of failing, so a comparison message
  // can still be printed.
  if (index >= screens.size()) return "no such screen";
  const Screen& screen = screens[index];
  std::string text = std::to_string(screen.lines) + " lines, " +
                     std::to_string(screen.pauses) + " pauses, numbers";
  for (const std::string& number : screen.numbers) text += " " + number;
  return text;
}

}  // namespace rerizev::testing
