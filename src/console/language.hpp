// The languages the game speaks: Finnish, its own, and each translation
// compiled into the program from the message catalogue (po/*.po), so that
// the program still reads no files. A translation is found by the key of
// the Finnish text, computed when it is looked up, so that Finnish, which
// looks nothing up, carries no keys; a text a translation lacks is said in
// Finnish.
//
// A text whose words follow a count ("1 unit", "5 units") has one form per
// plural form of its language, in gettext's manner: the catalogue's
// Plural-Forms header says which form a count takes. The Finnish sources
// write such a text once, so Finnish says it alike for every count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rerizev {

// The key of a Finnish text (its code page 850 bytes): 64-bit FNV-1a, which
// the catalogue's compiler computes alike.
constexpr std::uint64_t messageKey(std::string_view utf8) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : utf8) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3u;
  }
  return hash;
}

// A text of the game: its Finnish bytes in code page 850.
struct Message {
  std::string_view finnish;
};

// A translated text in code page 850, by the key of its Finnish original.
// A text chosen by a count holds its forms in order, each but the last
// followed by a NUL byte, which no text of the game contains.
struct Translation {
  std::uint64_t key;
  std::string_view text;
};

struct Language {
  // The code on the command line: "fi", "en", ...
  std::string_view code;
  // Sorted by key; empty for Finnish.
  std::span<const Translation> translations;
  // The form (from 0) a count takes: the catalogue's Plural-Forms; nothing
  // for Finnish, whose texts have one form.
  std::size_t (*pluralForm)(std::uint64_t count) = nullptr;
};

inline constexpr Language kFinnish{"fi", {}};

// The message in the language, or in Finnish when the language lacks it.
std::string_view translate(const Language& language, const Message& message);

// The form of the message that the count takes in the language; the last
// form the translation has when its Plural-Forms names one beyond it.
std::string_view translate(const Language& language, const Message& message,
                           std::uint64_t count);

// The language of the code, or nothing.
const Language* findLanguage(std::string_view code);

// The translations compiled from the catalogue, in the order of their codes.
std::span<const Language> translatedLanguages();

}  // namespace rerizev
