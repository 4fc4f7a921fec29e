// Messages: a text found in its language by the key of its Finnish, values
// put in by number in the order the language writes them (or left out with
// %N$.0s), a counted text in the form its count takes, and the Finnish said
// where a language lacks a text.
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

// Forms for one, for many and for none, the way a catalogue's Plural-Forms
// "nplurals=3; plural=(n==1 ? 0 : n==0 ? 2 : 1);" chooses them; and a text
// whose translation is not counted, which every count takes alike.
std::size_t threeForms(std::uint64_t n) { return n == 1 ? 0 : n == 0 ? 2 : 1; }

TEST(Messages, ACountedTextTakesTheFormOfItsCount) {
  // The forms one after another, each but the last followed by a NUL.
  static const std::string kForms =
      std::string("%2$s: %1$u unit") + '\0' + "%2$s: %1$u units" + '\0' + "%2$s: none";
  std::array<Translation, 1> rows = {
      Translation{messageKey("%1$u kpl: %2$s"), kForms},
  };
  const Language kTest{"xx", rows, threeForms};
  const auto units = [](const Language& language, std::uint32_t count) {
    return phrase(language, "%1$u kpl: %2$s"_counted, Count{count}, std::string_view("Tuoli"));
  };
  EXPECT_EQ(units(kTest, 1), "Tuoli: 1 unit");
  EXPECT_EQ(units(kTest, 2), "Tuoli: 2 units");
  EXPECT_EQ(units(kTest, 21), "Tuoli: 21 units");
  EXPECT_EQ(units(kTest, 0), "Tuoli: none");
  // The Finnish has one form for every count.
  EXPECT_EQ(units(kFinnish, 1), "1 kpl: Tuoli");
  EXPECT_EQ(units(kFinnish, 0), "0 kpl: Tuoli");
  // A Plural-Forms naming a form beyond the translation's takes its last.
  const Language kShort{"xy", rows, [](std::uint64_t) -> std::size_t { return 7; }};
  EXPECT_EQ(units(kShort, 3), "Tuoli: none");
  // The same text said without a count is its first form.
  EXPECT_EQ(translate(kTest, Message{"%1$u kpl: %2$s"}), "%2$s: %1$u unit");
}

TEST(Messages, ATranslationMayLeaveATextOut) {
  std::array<Translation, 1> rows = {
      Translation{messageKey("Pelaaja %1$s. %2$s voitti!"), "%1$.0s%2$s has won (%1$s)!"},
  };
  const Language kTest{"xx", rows};
  const auto won = [](const Language& language) {
    return phrase(language, "Pelaaja %1$s. %2$s voitti!"_msg, std::string("3"),
                  std::string("Aino"));
  };
  EXPECT_EQ(won(kFinnish), "Pelaaja 3. Aino voitti!");
  EXPECT_EQ(won(kTest), "Aino has won (3)!");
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
