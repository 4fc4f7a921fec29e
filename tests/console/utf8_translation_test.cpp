#include "console/utf8_translation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/string_io.hpp"

namespace rerizev {
namespace {

std::string toUtf8(std::string_view cp850) {
  std::string out;
  for (char byte : cp850) appendUtf8(byte, out);
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  Utf8Decoder decoder;
  for (char byte : utf8) decoder.decode(byte, out);
  decoder.finish(out);
  return out;
}

TEST(Utf8Translation, WritesEveryCodePageByteAsItsCharacter) {
  struct Case {
    std::string_view cp850;
    std::string_view utf8;
  };
  const Case cases[] = {
      {"Raham\x84\x84r\x84", "Rahamäärä"},
      {"P\x94ll\x94 \x8E\x99", "Pöllö ÄÖ"},
      {"\x80\x81\x9C", "Çü£"},
      {"\xB0\xC5\xDB", "░┼█"},  // three-byte characters
      {"\xD5\xF2\xFF", "ı‗\u00A0"},
      {"ascii 0-9 \n\x1b[H", "ascii 0-9 \n\x1b[H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toUtf8(c.cp850), c.utf8);
  }
}

TEST(Utf8Translation, EveryUpperByteComesBackUnchanged) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string cp850(1, static_cast<char>(byte));
    EXPECT_EQ(fromUtf8(toUtf8(cp850)), cp850) << "byte " << byte;
  }
}

TEST(Utf8Translation, ReadsTypedTextAsCodePage850AndMarksWhatItCannotHold) {
  struct Case {
    std::string_view utf8;
    std::string_view cp850;
  };
  const Case cases[] = {
      {"Jörö", "J\x94r\x94"},
      {"ÄÖ äö", "\x8E\x99 \x84\x94"},
      {"€ 5", "? 5"},            // a character the code page lacks
      {"\xF0\x9F\x98\x80!", "?!"},  // four bytes, beyond the code page
      {"a\x80" "b", "a?b"},      // a stray continuation byte
      {"\xC3" "A", "?A"},        // a sequence broken off by ASCII
      {"\xC3\xC3\xA4", "?\x84"},  // broken off by another lead byte
      {"\xC0\xAF", "??"},        // a lead byte that never begins a character
      {"\xE0\x80\xAF", "?"},     // an overlong form
      {"\xE0\x83\xA4", "?"},     // an overlong ä
      {"\xED\xA0\x80", "?"},     // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
      {"J\xC3", "J?"},           // cut by the end of input
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.utf8)));
    EXPECT_EQ(fromUtf8(c.utf8), c.cp850);
  }
}

// Hands out its text in the given pieces, one piece per read, the way a
// terminal delivers what has been typed so far.
class PiecewiseInput : public ByteSource {
 public:
  explicit PiecewiseInput(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (next_ == pieces_.size()) return 0;
    const std::string& piece = pieces_[next_++];
    return piece.copy(buffer, std::min(capacity, piece.size()));
  }

 private:
  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
};

TEST(Utf8Translation, JoinsACharacterSplitBetweenTwoReadsAndMarksOneCutByTheEnd) {
  PiecewiseInput raw({"J", "\xC3", "\xB6r\xC3", "\xB6\n\xE2\x96", "\x91\nx\xC3"});
  Utf8Input translated(raw);
  StringOutput out;
  NoTerminal pipe;
  Console lines(translated, out, pipe);
  EXPECT_EQ(lines.readLine(), "J\x94r\x94");
  EXPECT_EQ(lines.readLine(), "\xB0");
  // Input that ends inside a character ends with a '?' for it.
  EXPECT_EQ(lines.readLine(), "x?");
  EXPECT_THROW(lines.readLine(), EndOfInput);
}

class Utf8Terminal final : public Terminal {
 public:
  Utf8Terminal(bool output, bool input) : output_(output), input_(input) {}
  bool outputIsTerminal() override { return output_; }
  bool inputIsTerminal() override { return input_; }
  bool speaksUtf8() override { return true; }
  bool waitForKey() override { return true; }

 private:
  bool output_;
  bool input_;
};

// Only a side that is a UTF-8 terminal is translated; the other keeps the
// game's bytes, as a pipe must.
TEST(Utf8Translation, TheConsoleTranslatesOnlyTheSidesThatAreTerminals) {
  struct Case {
    bool outputIsTerminal;
    bool inputIsTerminal;
    std::string_view typed;
    std::string_view written;
  };
  const Case cases[] = {
      {true, true, "Jörö\n", "Nimi? Jörö"},
      {true, false, "J\x94r\x94\n", "Nimi? Jörö"},
      {false, true, "Jörö\n", "Nimi? J\x94r\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.outputIsTerminal << c.inputIsTerminal);
    StringSource in{std::string(c.typed)};
    StringOutput out;
    Utf8Terminal terminal(c.outputIsTerminal, c.inputIsTerminal);
    Console console(in, out, terminal);
    console.out() << "Nimi? ";
    const std::string name = console.readLine();
    EXPECT_EQ(name, "J\x94r\x94");
    console.out() << name;
    console.out().flush();
    EXPECT_EQ(out.str(), c.written);
  }
}

}  // namespace
}  // namespace rerizev
