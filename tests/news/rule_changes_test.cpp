/*
 * Tests the three rule-change events: the interest rate falling, the interest rate rising and the
 * winning sum rising. Each case builds a one-player game with the rate or sum under test, reseeds
 * the shared random generator and then calls the event. It checks the printed text (passed through
 * cp850) and the changed setting. The seed must be set just before the call, since each event
 * draws its amount from that generator.
 */
#include "news/rule_changes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/random.hpp"
#include "console/string_io.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;

// Every rule test starts from this game: `gameWith` applies the settings, and one Kampa unit is
// added so the game holds an item.
Game gameWithRules(const GameSettings& settings) {
  Game game = gameWith({"Aino"}, settings);
  game.addItem("Kampa", 1, 25, 20);
  return game;
}

TEST(InterestFalls, StopsAtOnePercentAndLeavesARateOfZeroAtZero) {
  struct Case {
    std::uint32_t rate;
    std::uint32_t seed;  // draws the fall in the comment
    std::uint32_t announced, after;
  };
  // Worked example for the second case: the rate is 4 and the draw is 5. The fall is cut to 3, so
  // 1 % remains and the text announces 3.
  const Case cases[] = {
      {10, 23, 5, 5},  // 5
      {4, 23, 3, 1},   // 5, cut so that 1 % is left
      {1, 1, 0, 1},    // 3
      {0, 9, 0, 0},    // 4, still drawn so that the next numbers stay in step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", seed " << c.seed);
    // Taking the draw that follows one draw from the same seed lets the last check prove the event
    // drew exactly one number, even when the rate is 0 or 1 and cannot fall.
    seedRandom(c.seed);
    nextRandomDraw();
    const std::uint32_t following = nextRandomDraw();

    GameSettings settings;
    settings.interestRate = c.rate;
    Game game = gameWithRules(settings);
    StringOutput out;
    seedRandom(c.seed);
    interestFalls(game, out);
    EXPECT_EQ(out.str(), cp850("    Korkotaso laskee " + std::to_string(c.announced) +
                               " prosenttiyksikköä.\n"
                               "    Uusi korkoprosentti on siis " +
                               std::to_string(c.after) + "%. \n"));
    EXPECT_EQ(game.interestRate, c.after);
    EXPECT_EQ(nextRandomDraw(), following);
  }
}

// The rise is drawn from 1 to 5 points, and may carry the rate past 100 %.
TEST(InterestRises, RisesByOneToFivePoints) {
  struct Case {
    std::uint32_t rate;
    std::uint32_t seed;  // draws the rise
    std::uint32_t rise;
  };
  // The third case starts at 100 % and ends at 105 %, showing that no ceiling applies to the rise.
  const Case cases[] = {{10, 2, 1}, {10, 1, 3}, {100, 23, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", seed " << c.seed);
    GameSettings settings;
    settings.interestRate = c.rate;
    Game game = gameWithRules(settings);
    StringOutput out;
    seedRandom(c.seed);
    interestRises(game, out);
    EXPECT_EQ(out.str(), cp850("    Korkotaso kohoaa " + std::to_string(c.rise) +
                               " prosenttiyksikköä.\n"
                               "    Uusi korkoprosentti on siis " +
                               std::to_string(c.rate + c.rise) + "%. \n"));
    EXPECT_EQ(game.interestRate, c.rate + c.rise);
  }
}

TEST(WinningSumRises, RisesByUpToATenthAndLeavesItsLastLineOpen) {
  struct Case {
    std::uint32_t sum;
    std::uint32_t seed;  // draws the rise
    std::uint32_t rise;
  };
  const Case cases[] = {
      {9, 2, 0},  // a tenth of 0: the rise is 0 or 1
      {9, 1, 1},
      {10, 1, 1},           // a tenth of exactly 1
      {1000000, 7, 58693},  // a wide range: 1 + 3 * 19564
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sum " << c.sum << ", seed " << c.seed);
    GameSettings settings;
    settings.winningSum = c.sum;
    Game game = gameWithRules(settings);
    StringOutput out;
    seedRandom(c.seed);
    winningSumRises(game, out);
    // The expected text ends without a newline, because the newspaper screen adds the line break
    // before its closing rule.
    EXPECT_EQ(out.str(),
              cp850("    Maatilan omistaja Eino Pöllö on huolissaan pelin lyhyydestä. \n"
                    "    Niinpä hän korottaa loppusummaa " +
                    std::to_string(c.rise) +
                    " eurolla. \n"
                    "    Uusi summa, johon täytyy päästä, on siis " +
                    std::to_string(c.sum + c.rise) + " euroa."));
    EXPECT_EQ(game.winningSum, c.sum + c.rise);
  }
}

}  // namespace
}  // namespace rerizev
