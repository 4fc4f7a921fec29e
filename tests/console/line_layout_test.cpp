// Lines wrapped to a narrow screen: at the last space that fits, a word
// wider than the screen cut, spaces past the width dropped, escape
// sequences taking no column and a line end ending the line even inside one, and a line given in two pieces broken only
// after the piece that has gone out. At full width nothing changes.
#include "console/line_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/string_io.hpp"

namespace rerizev {
namespace {

std::string laidOut(std::size_t columns, const std::vector<std::string>& pieces) {
  LineLayout layout;
  layout.setColumns(columns);
  std::string out;
  for (const std::string& piece : pieces) layout.layOut(piece, out);
  return out;
}

TEST(LineLayout, WrapsEachLineToTheWidth) {
  struct Case {
    const char* what;
    std::size_t columns;
    std::vector<std::string> pieces;
    std::string expected;
  };
  const Case cases[] = {
      {"a line that fits", 10, {"abc def\n"}, "abc def\n"},
      {"exactly the width", 10, {"abcde fghi\n"}, "abcde fghi\n"},
      {"at the last space that fits", 10, {"abc def ghi jkl\n"}, "abc def\nghi jkl\n"},
      {"every line of a text", 6, {"ab cd ef\ngh ij kl\n"}, "ab cd\nef\ngh ij\nkl\n"},
      {"a word wider than the screen is cut", 4, {"abcdefghij kl\n"}, "abcd\nefgh\nij\nkl\n"},
      {"spaces past the width are dropped", 5, {"abcde   \nfg\n"}, "abcde\nfg\n"},
      {"spaces past the width before a word", 5, {"abcde   fg\n"}, "abcde\nfg\n"},
      {"a prompt without its line end", 8, {"Answer it: "}, "Answer\nit: "},
      {"an escape takes no column", 5, {"\x1b[2Jabcde fg\n"}, "\x1b[2Jabcde\nfg\n"},
      {"the cursor home starts a line", 5, {"abc", "\x1b[Hde fg\n"}, "abc\x1b[Hde fg\n"},
      // A name may hold a lone ESC: the line end after it still ends the line.
      {"a line end within an escape", 6, {"abcd\x1b\nef gh\n"}, "abcd\x1b\nef gh\n"},
      {"a break after what has gone out", 8, {"Name: ", "Kalle Kukkonen\n"},
       "Name: \nKalle\nKukkonen\n"},
      {"a break within the second piece", 10, {"ab ", "cd ef gh\n"}, "ab cd ef\ngh\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(laidOut(c.columns, c.pieces), c.expected) << c.what;
  }
}

TEST(LineLayout, FullWidthPassesEveryByte) {
  StringOutput out;
  const std::string line(120, 'x');
  out << line << " and more\n";
  EXPECT_EQ(out.str(), line + " and more\n");
  out.setColumns(40);
  out << "a b c d e f g h i j k l m n o p q r s t u v w\n";
  EXPECT_EQ(out.str(), line + " and more\n" + "a b c d e f g h i j k l m n o p q r s t\nu v w\n");
}

}  // namespace
}  // namespace rerizev
