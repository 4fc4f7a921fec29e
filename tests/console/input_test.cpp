/*
 * Checks the console question helpers askNumber, askYesNo and askName by feeding scripted lines
 * through a ScriptedConsole and comparing both the answer and every byte written. Each case builds
 * a fresh console from the lines to be typed and calls one helper once. The captured output shows
 * how often the prompt was written and which error messages came between the prompts. A refused
 * line makes the helper read the next scripted line, and running out of lines ends in EndOfInput.
 */
#include "console/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::rangeMessage;
using testing::ScriptedConsole;

// The largest 32-bit unsigned value, used as a range bound so that overflow and wrap-around cases
// can be reached.
constexpr std::uint32_t kLargest = 4294967295u;

// Leading whitespace (space, tab, vertical tab, form feed), one sign and leading zeros are
// accepted, and anything after the first number is ignored, including a trailing carriage return.
TEST(AskingNumbers, ReadsTheNumberAtTheStartOfTheLine) {
  struct Case {
    std::string_view line;
    std::uint32_t minimum, maximum, expected;
  };
  // For example, "6 8" gives 6 because only the first number counts, and the 27-character string
  // of zeros ending in 42 gives 42, so leading zeros do not count toward overflow.
  const Case cases[] = {
      {"3", 1, 7, 3},
      {" 3 ja vielä sanoja", 1, 7, 3},
      {"\t\v\f 4", 1, 7, 4},
      {"+5", 1, 7, 5},
      {"7kpl", 1, 7, 7},
      {"6 8", 1, 7, 6},
      {"2\r", 1, 7, 2},
      {"-0", 0, 7, 0},
      {"+0", 0, 7, 0},
      {"0004", 1, 7, 4},
      {"000000000000000000000000042", 0, 100, 42},
      {"1", 1, 7, 1},
      {"7", 1, 7, 7},
      {"4294967295", 0, kLargest, kLargest},
      {"0", 0, kLargest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << '"' << c.line << "\" in " << c.minimum << " - " << c.maximum);
    // Only one line is scripted, so an answer that was not accepted the first time would end in
    // EndOfInput rather than pass.
    ScriptedConsole scripted(std::string(c.line) + "\n");
    EXPECT_EQ(
        askNumber(scripted.console(), Topic::Menu, "Valinta: ", c.minimum, c.maximum),
        c.expected);
    // The prompt alone, with no message, shows the answer was taken on the first read.
    EXPECT_EQ(scripted.output(), "Valinta: ");
  }
}

// A number outside the range, including one too large for 32 bits, is refused with the range
// message and is never reduced modulo 2^32 into the range.
TEST(AskingNumbers, RefusesOutOfRangeNumbersWithTheRangeMessageAndNeverWraps) {
  struct Case {
    std::string_view line;
    std::uint32_t minimum, maximum;
  };
  const Case cases[] = {
      {"8", 1, 7},
      {"0", 1, 7},
      {"-3", 1, 7},
      {"-1", 0, kLargest},          // would wrap to the maximum
      {"-4294967295", 0, 10},       // would wrap to 1
      {"4294967296", 0, kLargest},  // would wrap to 0
      {"4294967297", 0, 10},        // would wrap to 1
      {"00004294967296", 0, kLargest},
      {"18446744073709551617", 0, 10},  // 2^64 + 1
      {"99999999999999999999999999999999999999999999999999", 0, kLargest},
      {"-99999999999999999999999999999999999999999999999999", 0, kLargest},
      {" +100 omenaa", 5, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << '"' << c.line << "\" in " << c.minimum << " - " << c.maximum);
    // The second scripted line is the minimum, so the question ends on the second try and the
    // output holds exactly one range message between two prompts.
    ScriptedConsole scripted(std::string(c.line) + "\n" + toDecimal(c.minimum) + "\n");
    EXPECT_EQ(
        askNumber(scripted.console(), Topic::Menu, "Valinta: ", c.minimum, c.maximum),
        c.minimum);
    EXPECT_EQ(scripted.output(),
              "Valinta: " + rangeMessage(c.minimum, c.maximum) + "Valinta: ");
  }
}

// The expected message is compared as raw code page 850 bytes, the same bytes the helper writes.
TEST(AskingNumbers, RangeMessageIsWrittenInCodePage850) {
  ScriptedConsole scripted("8\n3\n");
  askNumber(scripted.console(), Topic::Menu, "? ", 1, 7);
  EXPECT_EQ(scripted.output(),
            "? VIRHE: Valinta pit\x84\x84 olla v\x84lill\x84 1 - 7.\n? ");
}

// A line with no digits right after the optional whitespace and single sign, such as "- 3", "+-3"
// or "x3", is skipped without any message. By contrast "-3" is a number and gets the range
// message.
TEST(AskingNumbers, SkipsLinesWithoutDigitsSilently) {
  const std::string_view lines[] = {
      "", "   ", "\t", "kolme", "-", "+", "- 3", "+-3", "--3", "x3", "\r", "\x84",
  };
  for (std::string_view line : lines) {
    SCOPED_TRACE(::testing::Message() << '"' << line << '"');
    ScriptedConsole scripted(std::string(line) + "\n2\n");
    EXPECT_EQ(askNumber(scripted.console(), Topic::Menu, "Valinta: ", 1, 7), 2u);
    EXPECT_EQ(scripted.output(), "Valinta: Valinta: ");
  }
}

// When the minimum equals the maximum, the value is returned at once: no prompt is written and the
// scripted "9" is still the next line to read.
TEST(AskingNumbers, RangeOfOneValueAsksNothingAndReadsNothing) {
  for (std::uint32_t value : {0u, 5u, kLargest}) {
    SCOPED_TRACE(value);
    ScriptedConsole scripted("9\n");
    EXPECT_EQ(askNumber(scripted.console(), Topic::Menu, "Valinta: ", value, value),
              value);
    EXPECT_EQ(scripted.output(), "");
    EXPECT_EQ(scripted.console().readLine(), "9");
  }
  // Even with no input at all the single-value range returns without throwing EndOfInput, because
  // nothing is read.
  ScriptedConsole noInput("");
  EXPECT_EQ(askNumber(noInput.console(), Topic::Menu, "Valinta: ", 5, 5,
                      BlankAnswer::GivesMaximum),
            5u);
}

// Blank means empty or only whitespace, including a lone carriage return. GivesMaximum turns it
// into the maximum after one prompt, while AsksAgain repeats the prompt silently.
TEST(AskingNumbers, BlankAnswerGivesTheMaximumOnlyWhenAskedTo) {
  const std::string_view blanks[] = {"", "   ", "\t \v\f", "\r"};
  for (std::string_view blank : blanks) {
    SCOPED_TRACE(::testing::Message() << '"' << blank << '"');
    ScriptedConsole amounts(std::string(blank) + "\n");
    EXPECT_EQ(askNumber(amounts.console(), Topic::Menu, "Summa: ", 1, 40,
                        BlankAnswer::GivesMaximum),
              40u);
    EXPECT_EQ(amounts.output(), "Summa: ");

    ScriptedConsole choices(std::string(blank) + "\n3\n");
    EXPECT_EQ(askNumber(choices.console(), Topic::Menu, "Valinta: ", 1, 40,
                        BlankAnswer::AsksAgain),
              3u);
    EXPECT_EQ(choices.output(), "Valinta: Valinta: ");
  }
}

// Trace: "kaikki" has no digits and is skipped silently, 41 is above and 0 below the range and
// each gets the message, and 12 is accepted.
TEST(AskingNumbers, AmountQuestionsStillCheckNonBlankAnswers) {
  ScriptedConsole scripted("kaikki\n41\n0\n12\n");
  EXPECT_EQ(
      askNumber(scripted.console(), Topic::Menu, "M: ", 1, 40, BlankAnswer::GivesMaximum),
      12u);
  EXPECT_EQ(scripted.output(),
            "M: M: " + rangeMessage(1, 40) + "M: " + rangeMessage(1, 40) + "M: ");
}

// Each input runs out before any answer is accepted, whether it is empty, holds only a digitless
// or out-of-range line, or ends without a line end.
TEST(AskingNumbers, EndOfInputThrows) {
  const std::string_view inputs[] = {"", "kolme\n", "99\n", "kolme"};
  for (std::string_view input : inputs) {
    SCOPED_TRACE(::testing::Message() << '"' << input << '"');
    ScriptedConsole scripted(input);
    EXPECT_THROW(askNumber(scripted.console(), Topic::Menu, "Valinta: ", 1, 7),
                 EndOfInput);
  }
}

// K or k means yes and E or e means no, whatever follows. "EK" is no, because only the first byte
// is checked.
TEST(AskingYesOrNo, OnlyTheFirstByteCounts) {
  struct Case {
    std::string line;
    bool expected;
  };
  const Case cases[] = {
      {"K", true},     {"k", true},   {cp850("Kyllä"), true},
      {"kissa", true}, {"K\r", true}, {"E", false},
      {"e", false},    {"Ei", false}, {cp850("ehkä"), false},
      {"EK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedConsole scripted(c.line + "\n");
    EXPECT_EQ(askYesNo(scripted.console(), Topic::OwnSettings, "(K/E): "), c.expected);
    EXPECT_EQ(scripted.output(), "(K/E): ");
  }
}

// A leading space or tab, an empty line and any other letter all repeat the prompt with no
// message.
TEST(AskingYesOrNo, AsksAgainSilentlyForAnyOtherFirstByte) {
  const std::string lines[] = {"", " K", "\tE", "\r", "x", "1", "Joo", "N", cp850("Ä")};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    ScriptedConsole scripted(line + "\nE\n");
    EXPECT_FALSE(askYesNo(scripted.console(), Topic::OwnSettings, "(K/E): "));
    EXPECT_EQ(scripted.output(), "(K/E): (K/E): ");
  }
  // Neither the empty line nor the final space is an answer, so the input ends first.
  ScriptedConsole ended("\n ");
  EXPECT_THROW(askYesNo(ended.console(), Topic::OwnSettings, "(K/E): "), EndOfInput);
}

// The expected message for a refused name, with a space before its line end.
const std::string kLengthMessage =
    cp850("VIRHE: Nimen pituus pitää olla välillä 1 - 20. \n");

// Names are returned byte for byte, with leading, inner and trailing spaces and tabs kept. Only a
// trailing carriage return is dropped, and it does not count toward the limit of 20, as the
// 21-byte line ending in "\r" shows.
TEST(AskingNames, TakesNamesOfUpToTwentyBytesExactlyAsTyped) {
  struct Case {
    std::string line, expected;
  };
  const Case cases[] = {
      {"A", "A"},
      {"12345678901234567890", "12345678901234567890"},
      {cp850("  Matti  Meikäläinen"), cp850("  Matti  Meikäläinen")},  // 20 bytes
      {" Matti\t", " Matti\t"},
      {"12345678901234567890\r", "12345678901234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedConsole scripted(c.line + "\n");
    EXPECT_EQ(askName(scripted.console(), Topic::PlayerName, "Nimi: "), c.expected);
    EXPECT_EQ(scripted.output(), "Nimi: ");
  }
}

// Length is checked before blankness, so 21 spaces, or 20 spaces and a tab, get the length message
// instead of ending the list.
TEST(AskingNames, RefusesLongerNamesWithTheLengthMessage) {
  const std::string lines[] = {
      "123456789012345678901",
      std::string(21, ' '),  // too long before it could
                             // count as blank
      std::string(20, ' ') + "\t",
      cp850("Äiti Meikäläinen-Öljy"),
      std::string(300, 'x'),
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    ScriptedConsole scripted(line + "\nAino\n");
    EXPECT_EQ(askName(scripted.console(), Topic::PlayerName, "Nimi: "), "Aino");
    EXPECT_EQ(scripted.output(), "Nimi: " + kLengthMessage + "Nimi: ");
  }
}

// A blank line of at most 20 bytes returns nullopt, and the following "Aino" line is left unread.
TEST(AskingNames, BlankLineEndsTheList) {
  const std::string lines[] = {"", " ", std::string(20, ' '), "\t \v\f", "\r"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(::testing::Message() << '"' << line << '"');
    ScriptedConsole scripted(line + "\nAino\n");
    EXPECT_EQ(askName(scripted.console(), Topic::PlayerName, "Nimi: "), std::nullopt);
    EXPECT_EQ(scripted.output(), "Nimi: ");
  }
}

// Trace: the 21-byte line is refused by length and never reaches the check, "Kampa" is refused by
// the check, and the empty line is refused by the check before the blank test could end the list.
// Matching in the check is exact, so "kampa" passes.
TEST(AskingNames, ExtraCheckRunsAfterTheLengthAndBeforeTheBlankTest) {
  std::vector<std::string> checked;
  const NameCheck refuseTakenAndEmpty =
      [&checked](const std::string& line) -> std::optional<std::string_view> {
    checked.push_back(line);
    if (line == "Kampa") return "VIRHE: Kyseinen esine on jo olemassa. ";
    if (line.empty()) return "VIRHE: tyhj\x84.";
    return std::nullopt;
  };
  ScriptedConsole scripted("Kampakampakampakampa1\nKampa\n\nkampa\n");
  EXPECT_EQ(askName(scripted.console(), Topic::PlayerName, "Nimi: ", refuseTakenAndEmpty),
            "kampa");
  EXPECT_EQ(checked, (std::vector<std::string>{"Kampa", "", "kampa"}));
  // Each check message is written after the prompt, followed by a line end the helper adds.
  EXPECT_EQ(scripted.output(), "Nimi: " + kLengthMessage +
                                   "Nimi: VIRHE: Kyseinen esine on jo olemassa. \n"
                                   "Nimi: VIRHE: tyhj\x84.\n"
                                   "Nimi: ");
}

// A refused overlong name followed by the end of input still ends in EndOfInput.
TEST(AskingNames, EndOfInputThrows) {
  const std::string_view inputs[] = {"", "123456789012345678901\n"};
  for (std::string_view input : inputs) {
    SCOPED_TRACE(input);
    ScriptedConsole scripted(input);
    EXPECT_THROW(askName(scripted.console(), Topic::PlayerName, "Nimi: "), EndOfInput);
  }
}

}  // namespace
}  // namespace rerizev
