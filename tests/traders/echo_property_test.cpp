// A game with computer traders is the plain game with their answers typed in:
// with the computers' echoed answers cut out of its output, it is byte for
// byte the output of the game without computers fed the same lines (the
// people's and the computers') in the order the game took them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev {
namespace {

// Hands over one byte per read. The console reads only when its buffer is
// empty and stops at the line feed, so what has been handed over is exactly
// what the game has taken as answers.
class OneByteAtATime final : public ByteSource {
 public:
  explicit OneByteAtATime(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (at_ == bytes_.size() || capacity == 0) return 0;
    buffer[0] = bytes_[at_++];
    return 1;
  }
  std::size_t handedOver() const { return at_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

using Generator = std::mt19937;

std::uint32_t draw(Generator& generator, std::uint32_t lo, std::uint32_t hi) {
  return std::uniform_int_distribution<std::uint32_t>(lo, hi)(generator);
}

// Answers from a generator of its own: mostly numbers in range, but also
// the ends of the range, numbers beyond it, blanks and text, so that the
// seat's fallback answers too.
class Erratic final : public Strategy {
 public:
  explicit Erratic(std::uint32_t seed) : generator_(seed) {}

  std::string answer(const Question& question, const TraderView&) override {
    const std::uint32_t lo = question.minimum;
    const std::uint32_t hi = question.maximum;
    switch (draw(generator_, 0, 19)) {
      case 0:
        return std::to_string(std::uint64_t{hi} + 1 + draw(generator_, 0, 5));
      case 1:
        return "";
      case 2:
        return "abc";
      case 3:
        return std::string("-").append(std::to_string(draw(generator_, 0, 3)));
      case 4:
        return std::string(" ").append(std::to_string(lo)).append(" ");
      case 5:
        return std::to_string(hi);
      default:
        return std::to_string(draw(generator_, lo, std::min(hi, lo + 6)));
    }
  }

 private:
  Generator generator_;
};

// A person's line that answers some question somewhere in a game.
std::string someLine(Generator& generator) {
  static const char* const kLines[] = {"1", "2", "3", "4", "5",   "6",  "7",  "",
                                       "1", "2", "2", "3", "4",   "6",  "9",  "0",
                                       "x", "K", "E", "e", " 2 ", "10", "50", "1000"};
  if (draw(generator, 0, 99) == 0) return "L";
  if (draw(generator, 0, 3) == 0) return std::to_string(draw(generator, 1, 60));
  return kLines[draw(generator, 0, std::size(kLines) - 1)];
}

// What the people type: their names and the blank line that closes the
// list, then the catalogue and settings questions and lines for every
// other question. With nobody, only the closing blank line.
std::string keyboardFor(Generator& generator, std::size_t people) {
  static const char* const kNames[] = {"Aino", "Eero", "Liisa", "Matti", "Onni Ostaja"};
  std::vector<std::string> lines;
  for (std::size_t person = 0; person < people; ++person) {
    // Now and then a name too long, refused and typed again.
    if (draw(generator, 0, 9) == 0) lines.emplace_back(21, 'n');
    lines.emplace_back(kNames[draw(generator, 0, std::size(kNames) - 1)]);
  }
  lines.emplace_back(draw(generator, 0, 4) == 0 ? "  " : "");
  if (people > 0) {
    if (draw(generator, 0, 6) == 0) {
      for (const char* line :
           {"K", "Kello", "1", "40", "8", "3", "Lamppu", "5", "9", "7", "2", ""}) {
        lines.emplace_back(line);
      }
    } else {
      lines.emplace_back("E");
    }
    if (draw(generator, 0, 4) == 0) {
      const std::uint32_t start = draw(generator, 1, 200);
      for (const std::uint32_t value :
           {start, start + draw(generator, 1, 300), draw(generator, 0, 30),
            draw(generator, 1, 12), draw(generator, 1, 12), draw(generator, 1, 3000)}) {
        lines.push_back(std::to_string(value));
      }
      lines.insert(lines.end() - 6, "K");
    } else {
      lines.emplace_back("e");
    }
    const std::uint32_t more = draw(generator, 10, 200);
    for (std::uint32_t i = 0; i < more; ++i) lines.push_back(someLine(generator));
  }
  std::string keyboard;
  for (const std::string& line : lines) {
    keyboard += line + (draw(generator, 0, 9) == 0 ? "\r\n" : "\n");
  }
  return keyboard;
}

// A computer answer, where the output stood and how much of the keyboard's
// input had been taken when it was given.
struct ComputerAnswer {
  std::string line;
  bool pressedKey;
  std::size_t outputAt;
  std::size_t keyboardAt;
};

constexpr std::size_t kMostTurns = 40;
// Far more than any game of kMostTurns turns needs.
constexpr std::size_t kMostAnswers = 20000;

// Stops a game as if input had ended after kMostTurns turns, so that games
// without people end too.
TurnObserver turnLimit(std::size_t& turns) {
  return [&turns](const Game&) {
    if (++turns == kMostTurns) throw EndOfInput{};
  };
}

std::string firstDifference(const std::string& actual, const std::string& expected) {
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return "first difference at byte " + std::to_string(at) + ": got \"" +
         actual.substr(at, 60) + "\", expected \"" + expected.substr(at, 60) + "\"";
}

TEST(ComputerAnswers, AreThePlainGameWithTheirLinesTypedIn) {
  Generator generator(20261213);
  constexpr int kGames = 300;
  for (int game = 0; game < kGames; ++game) {
    const std::uint32_t seed = draw(generator, 0, 1000000);
    const std::size_t computerCount = draw(generator, 1, 3);
    // One game in five without people.
    const std::size_t people = draw(generator, 0, 4) == 0 ? 0 : draw(generator, 1, 3);
    SCOPED_TRACE(::testing::Message()
                 << "game " << game << ": seed " << seed << ", " << computerCount
                 << " computers, " << people << " people");
    std::vector<std::unique_ptr<Strategy>> computers;
    for (std::size_t seat = 0; seat < computerCount; ++seat) {
      if (draw(generator, 0, 1) == 0) {
        computers.push_back(std::move(computerTraders(1).front()));
      } else {
        computers.push_back(std::make_unique<Erratic>(draw(generator, 0, 1u << 30)));
      }
    }
    const std::string keyboard = keyboardFor(generator, people);

    seedRandom(seed);
    OneByteAtATime typed(keyboard);
    StringOutput seated;
    NoTerminal terminal;
    Console console(typed, seated, terminal);
    std::vector<ComputerAnswer> answers;
    std::size_t turns = 0;
    runGame(console,
            {.computers = std::move(computers),
             .afterEveryTurn = turnLimit(turns),
             .onComputerAnswer = [&](const Question& question, std::string_view line) {
               answers.push_back({std::string(line), question.kind == AnswerKind::Key,
                                  seated.str().size(), typed.handedOver()});
               // A game the computers would answer for ever is stopped here.
               if (answers.size() == kMostAnswers) throw EndOfInput{};
             }});
    ASSERT_LT(answers.size(), kMostAnswers) << "the computers answer on and on";
    const std::string& withComputers = seated.str();

    // The plain game's input, and the output expected of it: the echoes
    // (a line and its end, right where the answer was given) cut out.
    std::string lines;
    std::string expected;
    std::size_t taken = 0;
    std::size_t copied = 0;
    for (const ComputerAnswer& answer : answers) {
      ASSERT_EQ(answer.line.find_first_of("\r\n"), std::string::npos);
      lines += keyboard.substr(taken, answer.keyboardAt - taken) + answer.line + "\n";
      taken = answer.keyboardAt;
      if (answer.pressedKey) continue;
      const std::string echo = answer.line + "\n";
      ASSERT_EQ(withComputers.substr(answer.outputAt, echo.size()), echo)
          << "no echo where the answer was given";
      expected += withComputers.substr(copied, answer.outputAt - copied);
      copied = answer.outputAt + echo.size();
    }
    lines += keyboard.substr(taken);
    expected += withComputers.substr(copied);
    const std::size_t seatedTurns = turns;

    seedRandom(seed);
    StringSource plainInput(lines);
    StringOutput plain;
    Console plainConsole(plainInput, plain, terminal);
    turns = 0;
    runGame(plainConsole, {.afterEveryTurn = turnLimit(turns)});
    ASSERT_TRUE(plain.str() == expected) << firstDifference(plain.str(), expected);
    EXPECT_EQ(turns, seatedTurns);
  }
}

}  // namespace
}  // namespace rerizev
