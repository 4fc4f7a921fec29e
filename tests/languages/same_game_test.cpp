// A translation changes the words and nothing else: the same game played in
// Finnish and in English, with the same answers (their letters mapped to the
// language's), writes the same numbers in the same order, clears the screen
// and pauses at the same places and writes as many lines on every screen.
// Thousands of generated games, people and computer traders together.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.hpp"
#include "console/message.hpp"
#include "support/generated_games.hpp"

namespace rerizev {
namespace {

using namespace testing;

TEST(Languages, EnglishIsTheFinnishGameInOtherWords) {
  const Language* english = findLanguage("en");
  ASSERT_NE(english, nullptr);
  const std::string_view finnishPause =
      translate(kFinnish, "Press any key to continue . . . "_msg);
  const std::string_view englishPause =
      translate(*english, "Press any key to continue . . . "_msg);
  Generator generator(23);
  constexpr int kGames = 2000;
  for (int game = 0; game < kGames; ++game) {
    const std::uint32_t seed = draw(generator, 0, 1000000);
    const std::size_t people = draw(generator, 0, 5) == 0 ? 0 : draw(generator, 1, 3);
    const std::size_t computers = people == 0 ? draw(generator, 1, 3) : draw(generator, 0, 2);
    const std::string keys = keyboardFor(generator, people);
    SCOPED_TRACE(::testing::Message() << "game " << game << ": seed " << seed << ", "
                                      << people << " people, " << computers
                                      << " computers");
    const std::string finnish = playGenerated(keys, seed, kFinnish, computers);
    const std::string inEnglishWords = playGenerated(inEnglish(keys), seed, *english, computers);
    const std::vector<Screen> expected = screensOf(finnish, finnishPause);
    const std::vector<Screen> actual = screensOf(inEnglishWords, englishPause);
    ASSERT_EQ(actual.size(), expected.size()) << "screens cleared";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(actual[i] == expected[i])
          << "screen " << i << ": English " << describe(actual, i) << "\nFinnish "
          << describe(expected, i);
    }
    ASSERT_NE(finnish, inEnglishWords);
  }
}

}  // namespace
}  // namespace rerizev
