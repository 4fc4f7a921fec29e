#include "console/language.hpp"

#include <algorithm>

namespace rerizev {

std::string_view translate(const Language& language, const Message& message) {
  const auto& translations = language.translations;
  if (translations.empty()) return message.finnish;
  const std::uint64_t key = messageKey(message.finnish);
  const auto found = std::lower_bound(
      translations.begin(), translations.end(), key,
      [](const Translation& translation, std::uint64_t key) { return translation.key < key; });
  if (found == translations.end() || found->key != key) return message.finnish;
  return found->text;
}

const Language* findLanguage(std::string_view code) {
  if (code == kFinnish.code) return &kFinnish;
  for (const Language& language : translatedLanguages()) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

}  // namespace rerizev
