/*
 * Finds a message's translation by binary search on the key of its Finnish text, and falls back to
 * the Finnish text when none is found. It then cuts out one NUL-separated form: the first for a
 * plain text, or the one that a count selects through the language's plural rule.
 */
#include "console/language.hpp"

#include <algorithm>

namespace rerizev {
namespace {

constexpr char kFormEnd = '\0';

// The translation's whole text (every form), or the Finnish.
std::string_view lookUp(const Language& language, const Message& message) {
  const auto& translations = language.translations;
  // Finnish has no table, so no key is ever computed for it.
  if (translations.empty()) return message.finnish;
  const std::uint64_t key = messageKey(message.finnish);
  // The table is sorted by key, so lower_bound finds the only candidate, but an equal key is still
  // required.
  const auto found = std::lower_bound(
      translations.begin(), translations.end(), key,
      [](const Translation& translation, std::uint64_t key) { return translation.key < key; });
  if (found == translations.end() || found->key != key) return message.finnish;
  return found->text;
}

}  // namespace

std::string_view translate(const Language& language, const Message& message) {
  const std::string_view text = lookUp(language, message);
  // Without a count, only the first form is used.
  return text.substr(0, text.find(kFormEnd));
}

std::string_view translate(const Language& language, const Message& message,
                           std::uint64_t count) {
  std::string_view text = lookUp(language, message);
  // Without a plural rule every count takes form 0.
  std::size_t form = language.pluralForm != nullptr ? language.pluralForm(count) : 0;
  // Each pass drops one form; when the forms run out first the last one stays, e.g. form 3 of the
  // two-form "a\0b" gives "b".
  for (std::size_t end = text.find(kFormEnd); form > 0 && end != std::string_view::npos;
       end = text.find(kFormEnd), --form) {
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find(kFormEnd));
}

const Language* findLanguage(std::string_view code) {
  if (code == kFinnish.code) return &kFinnish;
  for (const Language& language : translatedLanguages()) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

}  // namespace rerizev
