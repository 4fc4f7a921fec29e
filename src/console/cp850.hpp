// Finnish text for the console: string literals are written in UTF-8 in the
// source and turned into the console's code page 850 at compile time, so the
// game's texts stay readable here while the output carries single bytes.
// Only ä, ö, Ä and Ö are accepted; any other non-ASCII letter fails to compile.
#pragma once

#include <cstddef>
#include <string_view>

namespace rerizev {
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

consteval char cp850Letter(unsigned char second) {
  switch (second) {
    case 0xA4: return '\x84';  // ä
    case 0xB6: return '\x94';  // ö
    case 0x84: return '\x8E';  // Ä
    case 0x96: return '\x99';  // Ö
    default: throw "only a, o with diaeresis have a code page 850 byte here";
  }
}

template <std::size_t N>
consteval Cp850Bytes<N> toCp850(const Utf8Literal<N>& text) {
  Cp850Bytes<N> result;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const auto byte = static_cast<unsigned char>(text.bytes[i]);
    if (byte < 0x80) {
      result.bytes[result.size++] = text.bytes[i];
    } else if (byte == 0xC3 && i + 2 < N) {
      result.bytes[result.size++] =
          cp850Letter(static_cast<unsigned char>(text.bytes[++i]));
    } else {
      throw "unsupported byte in Finnish text";
    }
  }
  return result;
}

template <Utf8Literal Text>
struct Cp850Text {
  static constexpr Cp850Bytes converted = toCp850(Text);
  static constexpr std::string_view view{converted.bytes, converted.size};
};

}  // namespace detail

// "Rahamäärä"_cp850 is the bytes R a h a m 0x84 0x84 r 0x84.
template <detail::Utf8Literal Text>
constexpr std::string_view operator""_cp850() {
  return detail::Cp850Text<Text>::view;
}

}  // namespace rerizev
