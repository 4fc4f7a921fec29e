// Code page 850, the game's one character set: the table of its upper 128
// characters, and Finnish text written in UTF-8 in the source and turned into
// code page 850 at compile time, so the game's texts stay readable here while
// the output carries single bytes. A literal with a character code page 850
// lacks fails to compile. The console's UTF-8 translation uses the same table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace rerizev {

// The Unicode character of each byte from 0x80 to 0xFF; bytes below 0x80
// are ASCII and stand for themselves.
inline constexpr std::array<char32_t, 128> kCp850Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// The code page 850 byte of a Unicode character, or nothing when the code
// page lacks it.
constexpr std::optional<char> toCp850(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  for (std::size_t i = 0; i < kCp850Upper.size(); ++i) {
    if (kCp850Upper[i] == character) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

template <std::size_t N>
struct Cp850Bytes {
  char bytes[N]{};
  std::size_t size = 0;
};

// Two- and three-byte sequences are all the code page's characters need.
template <std::size_t N>
consteval Cp850Bytes<N> literalToCp850(const Utf8Literal<N>& text) {
  Cp850Bytes<N> result;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const auto lead = static_cast<unsigned char>(text.bytes[i]);
    std::size_t continuations = 0;
    char32_t character = lead;
    if (lead >= 0xE0 && lead < 0xF0) {
      continuations = 2;
      character = lead & 0x0Fu;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      continuations = 1;
      character = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      throw "malformed UTF-8 in Finnish text";
    }
    for (; continuations > 0; --continuations) {
      if (i + 2 >= N) throw "UTF-8 sequence cut short in Finnish text";
      character =
          (character << 6) | (static_cast<unsigned char>(text.bytes[++i]) & 0x3Fu);
    }
    const std::optional<char> byte = toCp850(character);
    if (!byte) throw "a character code page 850 lacks";
    result.bytes[result.size++] = *byte;
  }
  return result;
}

template <Utf8Literal Text>
struct Cp850Text {
  static constexpr Cp850Bytes converted = literalToCp850(Text);
  static constexpr std::string_view view{converted.bytes, converted.size};
};

}  // namespace detail

// "Rahamäärä"_cp850 is the bytes R a h a m 0x84 0x84 r 0x84.
template <detail::Utf8Literal Text>
constexpr std::string_view operator""_cp850() {
  return detail::Cp850Text<Text>::view;
}

}  // namespace rerizev
