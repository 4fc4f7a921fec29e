/*
 * Builds the fixed-width pieces of the game's tables: numbers as decimal text padded with spaces
 * on the right, and rules of dashes cut to a narrow output's width.
 */
#include "console/text.hpp"

#include <algorithm>

namespace rerizev {

std::string toDecimal(std::uint32_t value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    digits.push_back(static_cast<char>('0' + value % 10));
    value /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string padNumber(std::uint32_t value, std::size_t width) {
  return padRight(toDecimal(value), width);
}

std::string padNumberApart(std::uint32_t value, std::size_t width) {
  std::string padded = padNumber(value, width);
  // A number that fills its width exactly gets one more space, so it never touches the next
  // column: 12345 at width 5 becomes "12345 ".
  if (padded.size() == width && padded.back() != ' ') padded += ' ';
  return padded;
}

std::string ruleFor(const Output& out, std::string_view rule) {
  std::string fitted(rule);
  const std::size_t dashes = fitted.find_first_not_of('-');
  // Only the leading run of dashes is cut, to the width: at 40 columns, 78 dashes and a label
  // become 40 dashes and the label; a rule of dashes alone stays whole.
  if (out.narrow() && dashes != std::string::npos && dashes > out.columns()) {
    fitted.erase(out.columns(), dashes - out.columns());
  }
  return fitted;
}

bool isBlank(char byte) {
  switch (byte) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
      return true;
    default:
      return false;
  }
}

bool isBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), isBlank);
}

}  // namespace rerizev
