// Messages: a text found in its language by the key of its Finnish, values
// put in by number in the order the language writes them, and the Finnish
// said where a language lacks a text.
#include "console/message.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "console/string_io.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

// A language of this test's own: two texts, the values the other way round.
std::array<Translation, 2> translationsSorted() {
  static const std::string kDay = testing::cp850("Hyvää päivää");
  std::array<Translation, 2> rows = {
      Translation{messageKey("Pelaaja %1$s voitti %2$u euroa.\n"),
                  "%2$u euros won by %1$s (100%%).\n"},
      Translation{messageKey(kDay), "Good day"},
  };
  if (rows[1].key < rows[0].key) std::swap(rows[0], rows[1]);
  return rows;
}

TEST(Messages, TakeTheirValuesByNumberInTheLanguagesOrder) {
  const std::array<Translation, 2> rows = translationsSorted();
  const Language kTest{"xx", rows};
  StringOutput out;
  say(out, "Pelaaja %1$s voitti %2$u euroa.\n"_msg, std::string("Aino"), 25u);
  out.setLanguage(kTest);
  say(out, "Pelaaja %1$s voitti %2$u euroa.\n"_msg, std::string("Aino"), 25u);
  out << "Hyvää päivää"_msg << '|';
  // Not in the language: said in Finnish, in the game's code page; a
  // text without values is a format too.
  out << "Hyvää yötä 100%%"_msg;
  EXPECT_EQ(out.str(), testing::cp850("Pelaaja Aino voitti 25 euroa.\n"
                                      "25 euros won by Aino (100%).\n"
                                      "Good day|Hyvää yötä 100%"));
}

TEST(Messages, FormatSignedNumbersAndPercentSigns) {
  EXPECT_EQ(phrase(kFinnish, "%1$d e, %2$u%%"_msg, -50, 7u), "-50 e, 7%");
  EXPECT_EQ(phrase(kFinnish, "%1$s ja %1$s"_msg, std::string_view("A")), "A ja A");
}

TEST(Messages, EveryLanguageIsFoundByItsCode) {
  EXPECT_EQ(findLanguage("fi"), &kFinnish);
  ASSERT_NE(findLanguage("en"), nullptr);
  EXPECT_EQ(findLanguage("en")->code, "en");
  EXPECT_EQ(findLanguage(""), nullptr);
  EXPECT_EQ(findLanguage("EN"), nullptr);
  // Sorted by key, as the lookup's binary search needs.
  for (const Language& language : translatedLanguages()) {
    EXPECT_TRUE(std::is_sorted(
        language.translations.begin(), language.translations.end(),
        [](const Translation& a, const Translation& b) { return a.key < b.key; }))
        << language.code;
  }
}

}  // namespace
}  // namespace rerizev
