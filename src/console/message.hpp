// The game's texts as messages: each is written in Finnish, the game's own
// language, right where it is said, and found in a translation by a key
// made from that Finnish text. "Pelaajat annettu. \n"_msg is a message.
// Every message is a format in the C manner: values go in through numbered
// placeholders (%1$u an unsigned number, %1$d a signed one, %1$s a text),
// so that a translation can put them in its own order, and %% is a percent
// sign; a translation may write %1$.0s, which takes its text and writes
// nothing, as C's printf does. The placeholders a text holds are checked at
// compile time against the values it is given; the translations are checked
// against the Finnish by the message catalogue's own check.
//
// A text whose words follow a count is written "..."_counted and given the
// count as one of its values, Count{units}: a translation then has a form
// for each plural form of its language ("(1 unit)", "(5 units)").
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/cp850.hpp"
#include "console/language.hpp"
#include "console/output.hpp"

namespace rerizev {

// The count that chooses the form of a counted text; written as a number.
struct Count {
  std::uint32_t value;
};

namespace detail {

// The types of a text's placeholders by their number, 's', 'u' or 'd'; a
// text whose placeholders skip a number or repeat one with another type
// does not compile.
struct Placeholders {
  char types[10]{};
  std::size_t count = 0;
};

template <std::size_t N>
consteval Placeholders placeholdersOf(const Utf8Literal<N>& text) {
  Placeholders found;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (text.bytes[i] != '%') continue;
    ++i;
    if (text.bytes[i] == '%') continue;
    if (text.bytes[i] < '1' || text.bytes[i] > '9' || text.bytes[i + 1] != '$') {
      throw "a placeholder is %N$u, %N$d or %N$s, N from 1 to 9";
    }
    const auto number = static_cast<std::size_t>(text.bytes[i] - '0');
    std::size_t at = i + 2;
    // %N$.0s: a text taken and not written.
    const bool silent = text.bytes[at] == '.' && text.bytes[at + 1] == '0';
    if (silent) at += 2;
    const char type = text.bytes[at];
    if (type != 'u' && type != 'd' && type != 's') throw "unknown placeholder type";
    if (silent && type != 's') throw "only a text placeholder can be left unwritten (%N$.0s)";
    if (found.types[number] != 0 && found.types[number] != type) {
      throw "a placeholder used with two types";
    }
    found.types[number] = type;
    if (number > found.count) found.count = number;
    i = at;
  }
  for (std::size_t number = 1; number <= found.count; ++number) {
    if (found.types[number] == 0) throw "placeholders must be numbered from 1 without gaps";
  }
  return found;
}

template <typename Value>
inline constexpr bool kIsCount = std::is_same_v<std::remove_cvref_t<Value>, Count>;

template <typename Value>
consteval char placeholderTypeFor() {
  using Plain = std::remove_cvref_t<Value>;
  if constexpr (kIsCount<Plain>) {
    return 'u';
  } else if constexpr (std::is_convertible_v<const Plain&, std::string_view>) {
    return 's';
  } else if constexpr (std::unsigned_integral<Plain> && sizeof(Plain) > 1) {
    return 'u';
  } else if constexpr (std::signed_integral<Plain> && sizeof(Plain) > 1) {
    return 'd';
  } else {
    return '?';
  }
}

// A text of the sources; a counted one is given exactly one Count among its
// values, any other none.
template <Utf8Literal Text, bool Counted>
struct MessageText {
  static constexpr Placeholders placeholders = placeholdersOf(Text);
  static constexpr Message message{Cp850Text<Text>::view};
  // A counted text is never said without its count.
  constexpr operator Message() const  // NOLINT: meant to convert
    requires(!Counted)
  {
    return message;
  }

  template <typename... Values>
  static consteval bool fits() {
    if (sizeof...(Values) != placeholders.count) return false;
    if ((std::size_t{0} + ... + std::size_t{kIsCount<Values>}) != (Counted ? 1 : 0)) {
      return false;
    }
    std::size_t number = 0;
    return ((placeholders.types[++number] == placeholderTypeFor<Values>()) && ...);
  }

  // The text in the language, in the form the count among the values takes.
  template <typename... Values>
  static std::string_view in(const Language& language, const Values&... values) {
    if constexpr (Counted) {
      const std::uint64_t count = (std::uint64_t{0} + ... + countOf(values));
      return translate(language, message, count);
    } else {
      return translate(language, message);
    }
  }

 private:
  template <typename Value>
  static std::uint64_t countOf(const Value& value) {
    if constexpr (kIsCount<Value>) {
      return value.value;
    } else {
      return 0;
    }
  }
};

// One value put in a placeholder: a number or a text.
struct Argument {
  std::int64_t number = 0;
  std::string_view text;
  bool isText = false;
};

template <typename Value>
Argument argumentOf(const Value& value) {
  if constexpr (kIsCount<Value>) {
    return {.number = value.value, .text = {}, .isText = false};
  } else if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
    return {.number = 0, .text = std::string_view(value), .isText = true};
  } else {
    return {.number = static_cast<std::int64_t>(value), .text = {}, .isText = false};
  }
}

// The format with each placeholder replaced by its value.
void writeFormatted(Output& out, std::string_view format, const Argument* arguments,
                    std::size_t count);
std::string formatted(std::string_view format, const Argument* arguments, std::size_t count);

}  // namespace detail

template <detail::Utf8Literal Text>
constexpr detail::MessageText<Text, false> operator""_msg() {
  return {};
}

// A text whose words follow a count: given Count{n} among its values.
template <detail::Utf8Literal Text>
constexpr detail::MessageText<Text, true> operator""_counted() {
  return {};
}

// The message in the output's language; for texts without placeholders.
template <detail::Utf8Literal Text>
Output& operator<<(Output& out, detail::MessageText<Text, false> text) {
  static_assert(decltype(text)::placeholders.count == 0,
                "a text with placeholders is written with say()");
  detail::writeFormatted(out, translate(out.language(), text.message), nullptr, 0);
  return out;
}
inline Output& operator<<(Output& out, const Message& message) {
  detail::writeFormatted(out, translate(out.language(), message), nullptr, 0);
  return out;
}

// Writes the message in the output's language with the values in its
// placeholders.
template <detail::Utf8Literal Text, bool Counted, typename... Values>
Output& say(Output& out, detail::MessageText<Text, Counted> text, const Values&... values) {
  static_assert(decltype(text)::template fits<Values...>(),
                "the values do not match the text's placeholders (a counted text takes "
                "one Count)");
  const detail::Argument arguments[] = {detail::argumentOf(values)..., {}};
  detail::writeFormatted(out, text.in(out.language(), values...), arguments,
                         sizeof...(Values));
  return out;
}

// The same as a string, for a prompt or a name made of the message.
template <detail::Utf8Literal Text, bool Counted, typename... Values>
std::string phrase(const Language& language, detail::MessageText<Text, Counted> text,
                   const Values&... values) {
  static_assert(decltype(text)::template fits<Values...>(),
                "the values do not match the text's placeholders (a counted text takes "
                "one Count)");
  const detail::Argument arguments[] = {detail::argumentOf(values)..., {}};
  return detail::formatted(text.in(language, values...), arguments, sizeof...(Values));
}

}  // namespace rerizev
