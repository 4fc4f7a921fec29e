// Number-to-text and column padding for the game's fixed-width tables.
// Widths count bytes, which equals console columns: every letter the game
// writes is a single code page 850 byte. Nothing here ever cuts a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rerizev {

// The decimal digits of the value, most significant first; "0" for zero.
std::string toDecimal(std::uint32_t value);

// The text followed by spaces up to `width`; longer texts come back unchanged.
std::string padRight(std::string_view text, std::size_t width);

// A left-aligned number in a column of `width`.
std::string padNumber(std::uint32_t value, std::size_t width);

// The bytes an answer treats as blank: space, \t, \n, \v, \f and \r.
bool isBlank(char byte);
bool isBlankLine(std::string_view line);

}  // namespace rerizev
