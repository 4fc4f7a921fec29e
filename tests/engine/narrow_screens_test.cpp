// A narrow screen shows the same game: thousands of generated games played
// at 80 columns and again at 40, 48, 60 and 79, in Finnish and in English,
// write the same numbers in the same order, pause at the same places and
// clear the screen as often, and no line of the narrow game is wider than
// its screen. RERIZEV_NARROW_GAMES sets the games per width and language
// for a longer run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.hpp"
#include "console/message.hpp"
#include "support/generated_games.hpp"

namespace rerizev {
namespace {

using namespace testing;

// The widest line of an output, a screen clearing starting a line.
std::size_t widestLine(const std::string& output) {
  std::size_t widest = 0;
  std::size_t column = 0;
  for (std::size_t at = 0; at < output.size();) {
    if (output.compare(at, kClear.size(), kClear) == 0) {
      column = 0;
      at += kClear.size();
      continue;
    }
    if (output[at++] == '\n') {
      column = 0;
    } else {
      widest = std::max(widest, ++column);
    }
  }
  return widest;
}

int gamesPerWidth() {
  const char* given = std::getenv("RERIZEV_NARROW_GAMES");
  return given != nullptr ? std::atoi(given) : 150;
}

TEST(NarrowScreens, ShowTheSameGameWithinTheirWidth) {
  const Language* english = findLanguage("en");
  ASSERT_NE(english, nullptr);
  Generator generator(40);
  const int games = gamesPerWidth();
  for (const Language* language : {&kFinnish, english}) {
    const std::string_view pause = translate(*language, "Press any key to continue . . . "_msg);
    for (const std::size_t columns : {40u, 48u, 60u, 79u}) {
      for (int game = 0; game < games; ++game) {
        const std::uint32_t seed = draw(generator, 0, 1000000);
        const std::size_t people = draw(generator, 0, 5) == 0 ? 0 : draw(generator, 1, 3);
        const std::size_t computers =
            people == 0 ? draw(generator, 1, 3) : draw(generator, 0, 2);
        std::string keys = keyboardFor(generator, people);
        if (language != &kFinnish) keys = inEnglish(keys);
        SCOPED_TRACE(::testing::Message()
                     << language->code << " at " << columns << " columns, game " << game
                     << ": seed " << seed << ", " << people << " people, " << computers
                     << " computers");
        const std::string wide = playGenerated(keys, seed, *language, computers);
        const std::string narrow = playGenerated(keys, seed, *language, computers, columns);
        ASSERT_LE(widestLine(narrow), columns);
        std::vector<Screen> expected = screensOf(wide, pause);
        std::vector<Screen> actual = screensOf(narrow, pause);
        ASSERT_EQ(actual.size(), expected.size()) << "screens cleared";
        for (std::size_t i = 0; i < expected.size(); ++i) {
          // A narrow screen takes more lines; everything else is the same.
          expected[i].lines = actual[i].lines = 0;
          ASSERT_TRUE(actual[i] == expected[i])
              << "screen " << i << ": narrow " << describe(actual, i) << "\nwide "
              << describe(expected, i);
        }
      }
    }
  }
}

}  // namespace
}  // namespace rerizev
