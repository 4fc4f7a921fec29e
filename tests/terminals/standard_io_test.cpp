#include "terminals/standard_io.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "console/string_io.hpp"

namespace rerizev {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

class Utf8OutputTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return false; }
  bool speaksUtf8() override { return true; }
  bool waitForKey() override { return false; }
  // Nothing to clear in this test: the screen is a file.
  void clearScreen(Output&) override {}
};

// Numbered lines, so that a byte lost, doubled or moved shows where.
std::string numberedLines(std::size_t size) {
  std::string text;
  for (std::size_t line = 0; text.size() < size; ++line) {
    text += "rivi " + std::to_string(line) + "\n";
  }
  text.resize(size);
  return text;
}

std::string contentsOf(std::FILE* file) {
  std::string contents;
  std::rewind(file);
  char chunk[4096];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
    contents.append(chunk, got);
  }
  return contents;
}

// Far more than the buffer between two reads, with an ä whose translation
// straddles the buffer's edge: everything arrives, in order, before the
// console reads again.
TEST(StandardOutput, WritesMoreThanItsBufferBetweenTwoReadsInOrder) {
  for (const bool translated : {false, true}) {
    SCOPED_TRACE(translated ? "UTF-8 terminal" : "pipe");
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string before = numberedLines(kBufferSize - 1);
    const std::string after = numberedLines(3 * kBufferSize + 123);
    {
      StandardOutput out(fileno(file));
      StringSource in("vastaus\n");
      NoTerminal pipe;
      Utf8OutputTerminal terminal;
      Console console(in, out, translated ? static_cast<Terminal&>(terminal) : pipe);
      console.out() << before << "\x84" << after;
      EXPECT_EQ(console.readLine(), "vastaus");
      EXPECT_EQ(contentsOf(file), before + (translated ? "ä" : "\x84") + after);
    }
    std::fclose(file);
  }
}

// A read takes what has arrived and does not wait for the rest of a line,
// so a question is never held back behind input that has not come; once
// the writer has gone, input has ended.
TEST(StandardInput, TakesWhatHasArrivedAndEndsWithTheWriter) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  StandardInput input(ends[0]);
  char buffer[64];
  ASSERT_EQ(write(ends[1], "ab", 2), 2);
  EXPECT_EQ(input.read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  ASSERT_EQ(write(ends[1], "cde", 3), 3);
  EXPECT_EQ(input.read(buffer, 2), 2u);
  EXPECT_EQ(input.read(buffer, sizeof buffer), 1u);
  EXPECT_EQ(buffer[0], 'e');
  close(ends[1]);
  EXPECT_EQ(input.read(buffer, sizeof buffer), 0u);
  close(ends[0]);
}

}  // namespace
}  // namespace rerizev
