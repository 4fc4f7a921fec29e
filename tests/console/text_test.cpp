/*
 * Checks the small text helpers: toDecimal writes plain digits, padRight and padNumber add
 * trailing spaces up to a width but never shorten longer text, and the _cp850 literal turns
 * Finnish letters into single code page 850 bytes.
 */
#include "console/text.hpp"

#include <gtest/gtest.h>

#include "console/cp850.hpp"

namespace rerizev {
namespace {

TEST(ToDecimal, WritesPlainDigits) {
  EXPECT_EQ(toDecimal(0), "0");
  EXPECT_EQ(toDecimal(7), "7");
  EXPECT_EQ(toDecimal(1000000), "1000000");
  EXPECT_EQ(toDecimal(4294967295u), "4294967295");
}

TEST(Padding, FillsToWidthAndNeverCuts) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", 4, "    "},
      {"abc", 5, "abc  "},
      {"abcde", 5, "abcde"},
      {"abcdefg", 5, "abcdefg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(padRight(c.text, c.width), c.expected);
  }
  EXPECT_EQ(padNumber(42, 6), "42    ");
  // The ten digits exceed the width of 9 and are kept whole.
  EXPECT_EQ(padNumber(1234567890, 9), "1234567890");
}

TEST(Cp850, FinnishLettersAreSingleBytes) {
  EXPECT_EQ("Rahamäärä"_cp850, std::string_view("Raham\x84\x84r\x84"));
  EXPECT_EQ("Pöllö ÄÖ"_cp850, std::string_view("P\x94ll\x94 \x8E\x99"));
  EXPECT_EQ(""_cp850.size(), 0u);
}

}  // namespace
}  // namespace rerizev
