// A translation changes the words and nothing else: the same game played in
// Finnish and in English, with the same answers (their letters mapped to the
// language's), writes the same numbers in the same order, clears the screen
// and pauses at the same places and writes as many lines on every screen.
// Thousands of generated games, people and computer traders together.
//
// Two things differ by design and are left out of the comparison:
//   - A Finnish sentence names a player by the seat's label ("Pelaajalla
//     1. Aino on ..."), an English one by the name alone ("Aino owes ..."):
//     the seat's number before a player's name is dropped in both languages
//     before the numbers are compared, in the tables as in the sentences.
//   - An item's name belongs to the language. A custom item named like an
//     item of the newspaper's table in the other language ("Vesilasi" in an
//     English game, "Water glass" in a Finnish one) is just another name
//     there: it blocks the table's item only in its own language, so the
//     newspaper's draws differ between the two games. The generated games
//     name no item so; EnglishNewspaper.ATableItemIsBlockedOnlyInItsOwnLanguage
//     shows the difference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.hpp"
#include "console/message.hpp"
#include "support/generated_games.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev {
namespace {

using namespace testing;

// The names a game's players may have: the lines typed before the first
// empty one (a refused name too, which then names nobody) and the computer
// traders' names in the game's language.
std::vector<std::string> playerNames(const std::string& keys, std::size_t computers,
                                     const Language& language) {
  std::vector<std::string> names;
  for (std::size_t seat = 1; seat <= computers; ++seat) {
    names.emplace_back(computerTraderName(seat, language));
  }
  for (std::size_t start = 0, end = keys.find('\n'); end != std::string::npos && end > start;
       start = end + 1, end = keys.find('\n', start)) {
    names.push_back(keys.substr(start, end - start));
  }
  return names;
}

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// The output with every seat's number before a player's name left out:
// "2. Eero" becomes "Eero".
std::string withoutSeatNumbers(std::string output, const std::vector<std::string>& names) {
  for (std::size_t at = 0; at < output.size(); ++at) {
    if (!isDigit(output[at]) || (at > 0 && isDigit(output[at - 1]))) continue;
    std::size_t end = at;
    while (end < output.size() && isDigit(output[end])) ++end;
    if (output.compare(end, 2, ". ") != 0) continue;
    for (const std::string& name : names) {
      if (output.compare(end + 2, name.size(), name) == 0) {
        output.erase(at, end + 2 - at);
        break;
      }
    }
  }
  return output;
}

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
    const std::string englishKeys = inEnglish(keys);
    SCOPED_TRACE(::testing::Message() << "game " << game << ": seed " << seed << ", "
                                      << people << " people, " << computers
                                      << " computers");
    const std::string finnish = playGenerated(keys, seed, kFinnish, computers);
    const std::string inEnglishWords = playGenerated(englishKeys, seed, *english, computers);
    const std::vector<Screen> expected = screensOf(
        withoutSeatNumbers(finnish, playerNames(keys, computers, kFinnish)), finnishPause);
    const std::vector<Screen> actual = screensOf(
        withoutSeatNumbers(inEnglishWords, playerNames(englishKeys, computers, *english)),
        englishPause);
    ASSERT_EQ(actual.size(), expected.size()) << "screens cleared";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(actual[i] == expected[i])
          << "screen " << i << ": English " << describe(actual, i) << "\nFinnish "
          << describe(expected, i);
    }
    ASSERT_NE(finnish, inEnglishWords);
  }
}

// The comparison's own measure: a seat's number goes only before a name of
// the game, whatever the name holds, and no other number goes.
TEST(Languages, OnlyTheSeatsNumberBeforeANameIsLeftOut) {
  const std::vector<std::string> names = {"Kalle 7", "Eero"};
  EXPECT_EQ(withoutSeatNumbers("    1. Kalle 7     50\n"
                               "Pelaajalla 12. Eero on\n"
                               "1. Ella 10. Eer 3. Eero\n",
                               names),
            "    Kalle 7     50\n"
            "Pelaajalla Eero on\n"
            "1. Ella 10. Eer Eero\n");
}

}  // namespace
}  // namespace rerizev
