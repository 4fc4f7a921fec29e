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
