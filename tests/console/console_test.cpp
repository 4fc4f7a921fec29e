/*
 * Tests Console, which reads lines from a ByteSource, writes to a StringOutput and consults a
 * Terminal for pausing, clearing the screen, the screen width and question reports. Fakes drive
 * each side: WatchedInput notes what was flushed before the first read, FakeTerminal scripts key
 * presses, ResizedTerminal sets the width, and ReportedTerminal logs every asking and answered
 * call. Line reading, pausing, clearing and wrapping are checked on a pipe and on a terminal. The
 * last tests check that askNumber, askYesNo and askName report each question with the turn set by
 * Console::Turn.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/input.hpp"
#include "console/string_io.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

// The pause writes this text in every case, and the tests compare output against it exactly, with
// no newline until the pause has ended.
constexpr std::string_view kPauseRequest = "Press any key to continue . . . ";

// Hands out its input one byte at a time and notes what the output had
// flushed when the console first asked for input.
class WatchedInput final : public ByteSource {
 public:
  // The output is held by reference and must outlive this source.
  WatchedInput(std::string input, const StringOutput& output)
      : input_(std::move(input)), output_(output) {}
  const std::optional<std::string>& seenAtFirstRead() const { return seenAtFirstRead_; }

  // The flushed output is captured on the first call even if that call returns 0. Each call then
  // hands out one byte, whatever the buffer size, until 0 marks the end.
  std::size_t read(char* buffer, std::size_t) override {
    if (!seenAtFirstRead_) seenAtFirstRead_ = output_.flushed();
    if (at_ >= input_.size()) return 0;
    buffer[0] = input_[at_++];
    return 1;
  }

 private:
  std::string input_;
  std::size_t at_ = 0;
  const StringOutput& output_;
  std::optional<std::string> seenAtFirstRead_;
};

// A terminal on both sides whose key presses are scripted.
class FakeTerminal final : public Terminal {
 public:
  // Every waitForKey returns keysLeft, and when an output is given it is read at each wait.
  FakeTerminal(bool keysLeft, const StringOutput* output = nullptr)
      : keysLeft_(keysLeft), output_(output) {}
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return true; }
  // Counts each wait and records what was flushed at that moment; a false return tells the console
  // that input has ended.
  bool waitForKey() override {
    ++waits;
    if (output_ != nullptr) seenAtWait = output_->flushed();
    return keysLeft_;
  }
  int waits = 0;
  std::string seenAtWait;

 private:
  bool keysLeft_;
  const StringOutput* output_;
};

TEST(ReadingLines, StripsOneTrailingCarriageReturnAndNothingElse) {
  struct Case {
    std::string_view input;
    std::vector<std::string> lines;
  };
  // A lone \r inside a line is kept, and only one \r before \n is removed, so abc\r\r\n gives
  // abc\r. A \r at the very end of input is dropped as in loppu\r, and a last line without \n is
  // still returned.
  const Case cases[] = {
      {"abc\n", {"abc"}}, {"abc\r\n", {"abc"}},           {"abc\r\r\n", {"abc\r"}},
      {"\r\n", {""}},     {"a\rb\n", {"a\rb"}},           {"  Matti  \n", {"  Matti  "}},
      {"\n\n", {"", ""}}, {"eka\ntoka", {"eka", "toka"}}, {"loppu\r", {"loppu"}},
  };
  // Each input also arrives a byte or three at a time, as typing does.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{8192}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << '"' << c.input << "\" in pieces of " << piece);
      // The second argument caps how many bytes each read hands over, so a \r\n can be split
      // across reads.
      StringSource in{std::string(c.input), piece};
      StringOutput out;
      NoTerminal terminal;
      Console console(in, out, terminal);
      for (const std::string& expected : c.lines) EXPECT_EQ(console.readLine(), expected);
      // After the last line the next call throws EndOfInput instead of returning an empty line.
      EXPECT_THROW(console.readLine(), EndOfInput);
      // Reading alone writes nothing to the output.
      EXPECT_EQ(out.str(), "");
    }
  }
}

TEST(ReadingLines, TakesLinesLongerThanOneReadWhole) {
  const std::string longLine(20000, 'x');
  // Each 20000-byte line comes back whole, and the last one needs no \n.
  StringSource in(longLine + "\nlyhyt\n" + longLine);
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_EQ(console.readLine(), longLine);
  EXPECT_EQ(console.readLine(), "lyhyt");
  EXPECT_EQ(console.readLine(), longLine);
  EXPECT_THROW(console.readLine(), EndOfInput);
}

// A terminal reports its end (Ctrl-D) once and would then wait for more
// typing: once input has ended, the console never reads again.
TEST(ReadingLines, NeverAsksAgainOnceInputHasEnded) {
  class EndsOnce final : public ByteSource {
   public:
    // Gives one byte on the first call and reports the end on every later call.
    std::size_t read(char* buffer, std::size_t) override {
      ++reads;
      if (reads == 1) {
        buffer[0] = 'x';
        return 1;
      }
      return 0;
    }
    int reads = 0;
  } in;
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_EQ(console.readLine(), "x");
  EXPECT_THROW(console.readLine(), EndOfInput);
  EXPECT_THROW(console.pause(), EndOfInput);
  // There are two reads in all, the byte and the end: once input has ended, neither readLine nor
  // pause calls read again.
  EXPECT_EQ(in.reads, 2);
}

TEST(ReadingLines, EmptyInputEndsAtTheFirstRead) {
  StringSource in;
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_THROW(console.readLine(), EndOfInput);
}

TEST(ReadingLines, FlushesTheQuestionBeforeWaitingForTheAnswer) {
  StringOutput out;
  WatchedInput in("vastaus\n", out);
  NoTerminal terminal;
  Console console(in, out, terminal);

  console.out() << "Kysymys: ";
  EXPECT_EQ(console.readLine(), "vastaus");
  // The prompt must be flushed before the console blocks on input, or the user would not see the
  // question.
  EXPECT_EQ(in.seenAtFirstRead(), "Kysymys: ");
}

TEST(Pausing, OnAPipeWritesTheRequestConsumesOneLineAndEndsTheLine) {
  StringSource in("mik\x84 tahansa\nseuraava\n");
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  console.out() << "Teksti.\n";
  // On a pipe the pause consumes one whole line, whatever its bytes, and ends its request with a
  // newline, so the next readLine gets the line after it.
  console.pause();
  EXPECT_EQ(out.str(), "Teksti.\n" + std::string(kPauseRequest) + "\n");
  EXPECT_EQ(console.readLine(), "seuraava");
}

TEST(Pausing, OnAPipeFlushesTheRequestBeforeReading) {
  StringOutput out;
  WatchedInput in("\n", out);
  NoTerminal terminal;
  Console console(in, out, terminal);

  console.out() << "Teksti.\n";
  console.pause();
  // The request is flushed before the read, and the newline after it comes only once the line has
  // been taken.
  EXPECT_EQ(in.seenAtFirstRead(), "Teksti.\n" + std::string(kPauseRequest));
  EXPECT_EQ(out.str(), "Teksti.\n" + std::string(kPauseRequest) + "\n");
}

TEST(Pausing, WhenInputHasEndedLeavesTheLineEndingToTheCatcher) {
  // runGame ends the line once after EndOfInput; a pause that ended the line
  // itself would leave an extra empty line behind the request.
  StringSource in;
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_THROW(console.pause(), EndOfInput);
  EXPECT_EQ(out.str(), kPauseRequest);
}

TEST(Pausing, OnATerminalWaitsForAKeyInsteadOfALine) {
  StringOutput out;
  StringSource in("rivi\n");
  FakeTerminal terminal(/*keysLeft=*/true, &out);
  Console console(in, out, terminal);

  // On a terminal the pause waits once for a key with the request already flushed, and it leaves
  // the typed line unread.
  console.pause();
  EXPECT_EQ(terminal.waits, 1);
  EXPECT_EQ(terminal.seenAtWait, kPauseRequest);
  EXPECT_EQ(out.str(), std::string(kPauseRequest) + "\n");
  EXPECT_EQ(console.readLine(), "rivi");
}

TEST(Pausing, OnATerminalWhoseInputHasEndedThrowsEndOfInput) {
  StringSource in;
  StringOutput out;
  FakeTerminal terminal(/*keysLeft=*/false);
  Console console(in, out, terminal);
  // waitForKey returning false means input has ended, so the pause throws and writes no newline
  // after the request.
  EXPECT_THROW(console.pause(), EndOfInput);
  EXPECT_EQ(out.str(), kPauseRequest);
}

TEST(ClearingTheScreen, WritesNothingToAPipe) {
  StringSource in;
  StringOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  console.out() << "a";
  console.clearScreen();
  console.out() << "b";
  EXPECT_EQ(out.str(), "ab");
}

TEST(ClearingTheScreen, HomesClearsAndDropsScrollbackOnATerminal) {
  StringSource in;
  StringOutput out;
  FakeTerminal terminal(/*keysLeft=*/true);
  Console console(in, out, terminal);
  console.out() << "a";
  console.clearScreen();
  console.out() << "b";
  // The escape sequences move the cursor home, clear the screen and clear the scrollback, and they
  // are written at the point where clearScreen was called, between a and b.
  EXPECT_EQ(out.str(),
            "a\x1b[H\x1b[2J\x1b[3J"
            "b");
}

// A terminal on the output side whose width the test sets.
class ResizedTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return output; }
  bool inputIsTerminal() override { return false; }
  bool waitForKey() override { return false; }
  // This is the width reported to the console; nullopt means the terminal reports none.
  std::optional<std::size_t> columns() override { return width; }
  bool output = true;
  std::optional<std::size_t> width;
};

TEST(ScreenWidth, IsTheTerminalsFromOneClearingToTheNext) {
  // Each case: the terminal's width when the console is made and when the
  // screen is cleared, the option given, and the second line as written.
  struct Case {
    const char* what;
    bool terminal;
    std::optional<std::size_t> before, after, option;
    std::string secondLine;
  };
  // Two 30-character words and a space make 61 columns, so at width 40 each word takes its own
  // line, while at 62 two words fit before the wrap.
  const std::string text(30, 'a');
  // 92 columns: unwrapped at 80 or more.
  const std::string words = text + " " + text + " " + text;
  // The width is read when the console is made and again at clearScreen. Widths below 40 count as
  // 40, a set option overrides the terminal, and a pipe takes no terminal width.
  const Case cases[] = {
      {"a resize takes effect at the clearing", true, 100, 40, std::nullopt,
       text + "\n" + text + "\n" + text},
      {"a terminal that tells no width is 80 wide, unwrapped", true, 40, std::nullopt,
       std::nullopt, words},
      {"a resize to a width between", true, 40, 62, std::nullopt,
       text + " " + text + "\n" + text},
      {"below 40 columns the layout stays at 40", true, 100, 20, std::nullopt,
       text + "\n" + text + "\n" + text},
      {"the option holds whatever the terminal", true, 40, 40, 100, words},
      {"a pipe takes no terminal's width", false, 40, 40, std::nullopt, words},
      {"a pipe takes the option", false, 100, 100, 62, text + " " + text + "\n" + text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StringSource in;
    StringOutput out;
    ResizedTerminal terminal;
    terminal.output = c.terminal;
    terminal.width = c.before;
    Console console(in, out, terminal);
    // setColumns is called only when a case gives an option.
    if (c.option) console.setColumns(c.option);
    console.out() << words << '\n';
    const std::string first = out.str();
    terminal.width = c.after;
    console.clearScreen();
    console.out() << words << '\n';
    // Only what was written after the clearing is compared.
    std::string second = out.str().substr(first.size());
    // On a terminal the clearing sequence comes first and is removed before the comparison.
    if (c.terminal) second.erase(0, std::string("\x1b[H\x1b[2J\x1b[3J").size());
    EXPECT_EQ(second, c.secondLine + "\n");
  }
}

// Answers the menu of player 2's turn with "3"; leaves the rest.
class AnswersTheMenuOfPlayerTwo final : public AnswerSource {
 public:
  std::optional<std::string> answer(const Question& question) override {
    // Answers only the menu in player 2's turn; nullopt leaves every other question to the typed
    // input.
    if (question.topic == Topic::Menu && question.turnOf == 2u) return "3";
    return std::nullopt;
  }
};

// Notes every question and answer the console reports, in order.
class ReportedTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return false; }
  bool inputIsTerminal() override { return false; }
  bool waitForKey() override { return false; }
  void asking(const Question& question) override {
    reports.push_back("asking " + describe(question));
  }
  void answered(const Question& question, std::string_view line) override {
    reports.push_back("answered " + describe(question) + " '" + std::string(line) + "'");
  }
  std::vector<std::string> reports;

 private:
  static std::string describe(const Question& question) {
    // Writes a question as its topic number and turn, with nobody when no Console::Turn is active.
    return std::to_string(static_cast<int>(question.topic)) + " of " +
           (question.turnOf ? std::to_string(*question.turnOf) : "nobody");
  }
};

// Whoever answers, the terminal hears of each question as it is asked, with
// the turn it belongs to, and of each answer once the game has taken it: a
// refused answer is not reported, a source's answer is echoed.
TEST(AnsweringQuestions, ReportsEachQuestionAndEachAnswerTakenWithItsTurn) {
  // In turn 1, 9 is outside 1 - 7 and is refused with a message, so the menu is asked again and 5
  // is taken. In turn 2 the source answers 3, which is echoed after the prompt and uses no input,
  // so the pause consumes the empty line. Outside any turn x is refused with no message, and then
  // E gives false.
  StringSource in("9\n5\n\nx\nE\n");
  StringOutput out;
  ReportedTerminal terminal;
  AnswersTheMenuOfPlayerTwo source;
  Console console(in, out, terminal);
  console.setAnswerSource(&source);
  std::vector<std::uint32_t> choices;
  {
    const Console::Turn turn(console, 1);
    // The questions belong to turn 1 while this Console::Turn lives; once the block is left, later
    // questions belong to nobody.
    choices.push_back(askNumber(console, Topic::Menu, "? ", 1, 7));
  }
  {
    const Console::Turn turn(console, 2);
    choices.push_back(askNumber(console, Topic::Menu, "? ", 1, 7));
    console.pause();
  }
  const bool own = askYesNo(console, Topic::OwnSettings, "? ");

  EXPECT_EQ(choices, (std::vector<std::uint32_t>{5, 3}));
  EXPECT_FALSE(own);
  EXPECT_EQ(out.str(),
            testing::cp850("? VIRHE: Valinta pitää olla välillä 1 - 7.\n? ? 3\n") +
                std::string(kPauseRequest) + "\n? ? ");
  const int menuTopic = static_cast<int>(Topic::Menu);
  const int pauseTopic = static_cast<int>(Topic::Pause);
  const int settingsTopic = static_cast<int>(Topic::OwnSettings);
  const auto of = [](int topic, std::string_view who) {
    return std::to_string(topic) + " of " + std::string(who);
  };
  EXPECT_EQ(
      terminal.reports,
      (std::vector<std::string>{
          "asking " + of(menuTopic, "1"), "asking " + of(menuTopic, "1"),
          "answered " + of(menuTopic, "1") + " '5'", "asking " + of(menuTopic, "2"),
          "answered " + of(menuTopic, "2") + " '3'", "asking " + of(pauseTopic, "2"),
          "answered " + of(pauseTopic, "2") + " ''",
          "asking " + of(settingsTopic, "nobody"),
          "asking " + of(settingsTopic, "nobody"),
          "answered " + of(settingsTopic, "nobody") + " 'E'"}));
}

// A name is reported once the game registers it: not a refused one, and not
// the blank line that ends the list.
TEST(AnsweringQuestions, ReportsOnlyTheNamesTheGameTakes) {
  // The 21-letter name is refused and asked again, Aino is taken, and the blank line ends the list
  // with nullopt. Only Aino is reported as answered.
  StringSource in("abcdefghijklmnopqrstu\nAino\n \n");
  StringOutput out;
  ReportedTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_EQ(askName(console, Topic::PlayerName, "? "), "Aino");
  EXPECT_EQ(askName(console, Topic::PlayerName, "? "), std::nullopt);
  const std::string name =
      std::to_string(static_cast<int>(Topic::PlayerName)) + " of nobody";
  EXPECT_EQ(terminal.reports,
            (std::vector<std::string>{"asking " + name, "asking " + name,
                                      "answered " + name + " 'Aino'", "asking " + name}));
}

}  // namespace
}  // namespace rerizev
