// Number-to-text and column padding for the game's fixed-width tables.
// Widths count bytes, which equals console columns: every letter the game
// writes is a single code page 850 byte. Nothing here ever cuts a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/output.hpp"

namespace rerizev {

// The decimal digits of the value, most significant first; "0" for zero.
std::string toDecimal(std::uint32_t value);

// The text followed by spaces up to `width`; longer texts come back unchanged.
std::string padRight(std::string_view text, std::size_t width);

// A left-aligned number in a column of `width`.
std::string padNumber(std::uint32_t value, std::size_t width);

// The same, always followed by a blank: a narrow table's columns, where
// numbers wider than their column must not run together.
std::string padNumberApart(std::uint32_t value, std::size_t width);

// A line of dashes (the text given, its line end included) as long as
// the screen lets it be.
std::string ruleFor(const Output& out, std::string_view rule);

// The bytes an answer treats as blank: space, \t, \n, \v, \f and \r.
bool isBlank(char byte);
bool isBlankLine(std::string_view line);

}  // namespace rerizev
