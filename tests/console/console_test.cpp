#include "console/console.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace rerizev {
namespace {

constexpr std::string_view kPauseRequest = "Press any key to continue . . . ";

// Keeps written bytes back until a flush, as a real terminal stream would, so
// a test can see what the player had on screen at any moment.
class HeldBackOutput : public std::streambuf {
 public:
  const std::string& flushed() const { return flushed_; }
  std::string all() const { return flushed_ + pending_; }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    flushed_ += pending_;
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
  std::string flushed_;
};

// Hands out its input one byte at a time and notes what the output had
// flushed when the console first asked for input.
class WatchedInput : public std::streambuf {
 public:
  WatchedInput(std::string input, const HeldBackOutput& output)
      : input_(std::move(input)), output_(output) {}
  const std::optional<std::string>& seenAtFirstRead() const { return seenAtFirstRead_; }

 protected:
  int_type underflow() override {
    if (!seenAtFirstRead_) seenAtFirstRead_ = output_.flushed();
    if (at_ >= input_.size()) return traits_type::eof();
    char* byte = &input_[at_++];
    setg(byte, byte, byte + 1);
    return traits_type::to_int_type(*byte);
  }

 private:
  std::string input_;
  std::size_t at_ = 0;
  const HeldBackOutput& output_;
  std::optional<std::string> seenAtFirstRead_;
};

// A terminal on both sides whose key presses are scripted.
class FakeTerminal final : public Terminal {
 public:
  FakeTerminal(bool keysLeft, const HeldBackOutput* output = nullptr)
      : keysLeft_(keysLeft), output_(output) {}
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return true; }
  bool waitForKey() override {
    ++waits;
    if (output_ != nullptr) seenAtWait = output_->flushed();
    return keysLeft_;
  }
  int waits = 0;
  std::string seenAtWait;

 private:
  bool keysLeft_;
  const HeldBackOutput* output_;
};

TEST(ReadingLines, StripsOneTrailingCarriageReturnAndNothingElse) {
  struct Case {
    std::string_view input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"abc\n", {"abc"}}, {"abc\r\n", {"abc"}},           {"abc\r\r\n", {"abc\r"}},
      {"\r\n", {""}},     {"a\rb\n", {"a\rb"}},           {"  Matti  \n", {"  Matti  "}},
      {"\n\n", {"", ""}}, {"eka\ntoka", {"eka", "toka"}}, {"loppu\r", {"loppu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.input << '"');
    std::istringstream in{std::string(c.input)};
    std::ostringstream out;
    NoTerminal terminal;
    Console console(in, out, terminal);
    for (const std::string& expected : c.lines) EXPECT_EQ(console.readLine(), expected);
    EXPECT_THROW(console.readLine(), EndOfInput);
    EXPECT_EQ(out.str(), "");
  }
}

TEST(ReadingLines, EmptyInputEndsAtTheFirstRead) {
  std::istringstream in;
  std::ostringstream out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_THROW(console.readLine(), EndOfInput);
}

TEST(ReadingLines, FlushesTheQuestionBeforeWaitingForTheAnswer) {
  HeldBackOutput outBuffer;
  std::ostream out(&outBuffer);
  WatchedInput inBuffer("vastaus\n", outBuffer);
  std::istream in(&inBuffer);
  NoTerminal terminal;
  Console console(in, out, terminal);

  console.out() << "Kysymys: ";
  EXPECT_EQ(console.readLine(), "vastaus");
  EXPECT_EQ(inBuffer.seenAtFirstRead(), "Kysymys: ");
}

TEST(Pausing, OnAPipeWritesTheRequestConsumesOneLineAndEndsTheLine) {
  std::istringstream in("mik\x84 tahansa\nseuraava\n");
  std::ostringstream out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  console.out() << "Teksti.\n";
  console.pause();
  EXPECT_EQ(out.str(), "Teksti.\n" + std::string(kPauseRequest) + "\n");
  EXPECT_EQ(console.readLine(), "seuraava");
}

TEST(Pausing, OnAPipeFlushesTheRequestBeforeReading) {
  HeldBackOutput outBuffer;
  std::ostream out(&outBuffer);
  WatchedInput inBuffer("\n", outBuffer);
  std::istream in(&inBuffer);
  NoTerminal terminal;
  Console console(in, out, terminal);

  console.out() << "Teksti.\n";
  console.pause();
  EXPECT_EQ(inBuffer.seenAtFirstRead(), "Teksti.\n" + std::string(kPauseRequest));
  EXPECT_EQ(outBuffer.all(), "Teksti.\n" + std::string(kPauseRequest) + "\n");
}

TEST(Pausing, WhenInputHasEndedLeavesTheLineEndingToTheCatcher) {
  // runGame ends the line once after EndOfInput; a pause that ended the line
  // itself would leave an extra empty line behind the request.
  std::istringstream in;
  std::ostringstream out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  EXPECT_THROW(console.pause(), EndOfInput);
  EXPECT_EQ(out.str(), kPauseRequest);
}

TEST(Pausing, OnATerminalWaitsForAKeyInsteadOfALine) {
  HeldBackOutput outBuffer;
  std::ostream out(&outBuffer);
  std::istringstream in("rivi\n");
  FakeTerminal terminal(/*keysLeft=*/true, &outBuffer);
  Console console(in, out, terminal);

  console.pause();
  EXPECT_EQ(terminal.waits, 1);
  EXPECT_EQ(terminal.seenAtWait, kPauseRequest);
  EXPECT_EQ(outBuffer.all(), std::string(kPauseRequest) + "\n");
  EXPECT_EQ(console.readLine(), "rivi");
}

TEST(Pausing, OnATerminalWhoseInputHasEndedThrowsEndOfInput) {
  std::istringstream in;
  std::ostringstream out;
  FakeTerminal terminal(/*keysLeft=*/false);
  Console console(in, out, terminal);
  EXPECT_THROW(console.pause(), EndOfInput);
  EXPECT_EQ(out.str(), kPauseRequest);
}

TEST(ClearingTheScreen, WritesNothingToAPipe) {
  std::istringstream in;
  std::ostringstream out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  console.out() << "a";
  console.clearScreen();
  console.out() << "b";
  EXPECT_EQ(out.str(), "ab");
}

TEST(ClearingTheScreen, HomesClearsAndDropsScrollbackOnATerminal) {
  std::istringstream in;
  std::ostringstream out;
  FakeTerminal terminal(/*keysLeft=*/true);
  Console console(in, out, terminal);
  console.out() << "a";
  console.clearScreen();
  console.out() << "b";
  EXPECT_EQ(out.str(),
            "a\x1b[H\x1b[2J\x1b[3J"
            "b");
}

}  // namespace
}  // namespace rerizev
