/*
 * Checks the seeded random source. seedRandom sets the state, nextRandomDraw returns the next
 * 15-bit draw, random(lo, hi) maps draws onto a range, and parseSeed reads seed text. The state is
 * shared by all calls, so each test reseeds before relying on a sequence. Some tests call
 * nextRandomDraw afterwards to prove how many draws random consumed.
 */
#include "console/random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace rerizev {
namespace {

constexpr std::uint32_t kLargest = 4294967295u;

std::vector<std::uint32_t> draws(std::size_t count) {
  std::vector<std::uint32_t> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(nextRandomDraw());
  return values;
}

std::vector<std::uint32_t> randoms(std::size_t count, std::uint32_t lo,
                                   std::uint32_t hi) {
  std::vector<std::uint32_t> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(random(lo, hi));
  return values;
}

// The sequences below were worked out independently from
// state = state * 1103515245 + 12345 (mod 2^32), draw = (state >> 16) & 0x7FFF.
TEST(RandomNumbers, KnownSeedGivesKnownDraws) {
  seedRandom(1);
  EXPECT_EQ(draws(6),
            (std::vector<std::uint32_t>{16838, 5758, 10113, 17515, 31051, 5627}));
  // Seed 0 gives a first draw of 0, and the largest seed is accepted like any other.
  seedRandom(0);
  EXPECT_EQ(draws(3), (std::vector<std::uint32_t>{0, 21468, 9988}));
  seedRandom(kLargest);
  EXPECT_EQ(draws(3), (std::vector<std::uint32_t>{15929, 4409, 9862}));
}

TEST(RandomNumbers, SameSeedReplaysTheSameSequence) {
  seedRandom(20240601);
  const std::vector<std::uint32_t> first = randoms(50, 1, 26);
  seedRandom(20240601);
  EXPECT_EQ(randoms(50, 1, 26), first);
}

// The expected values agree with lo + draw * (hi - lo + 1) / 32768, rounded down. For example,
// 16838 * 10 / 32768 = 5, plus 1 gives 6, and 31051 gives 9 + 1 = 10. The top range shows the same
// offsets from kLargest - 9.
TEST(RandomNumbers, NarrowRangeScalesTheDraw) {
  struct Case {
    std::uint32_t lo, hi;
    std::vector<std::uint32_t> expected;
  };
  // Seed 1 draws 16838, 5758, 10113, 17515, 31051, 5627.
  const Case cases[] = {
      {1, 10, {6, 2, 4, 6, 10, 2}},
      {10, 1, {6, 2, 4, 6, 10, 2}},  // bounds exchanged
      {0, 32767, {16838, 5758, 10113, 17515, 31051, 5627}},
      {0, 32766, {16837, 5757, 10112, 17514, 31050, 5626}},
      {kLargest - 9,
       kLargest,
       {kLargest - 4, kLargest - 8, kLargest - 6, kLargest - 4, kLargest, kLargest - 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << " - " << c.hi);
    seedRandom(1);
    EXPECT_EQ(randoms(c.expected.size(), c.lo, c.hi), c.expected);
  }
}

// Check of the first expected value: 7 + 3 * 16838 = 50521.
TEST(RandomNumbers, WideRangeGivesEvenlySpacedValues) {
  // 100000 values: lo plus 3 times the draw.
  seedRandom(1);
  EXPECT_EQ(randoms(6, 7, 100006),
            (std::vector<std::uint32_t>{50521, 17281, 30346, 52552, 93160, 16888}));
  seedRandom(99);
  for (std::uint32_t value : randoms(2000, 7, 100006)) {
    // Each value must be 7 plus a multiple of 3, and the largest draw, 32767, times 3 gives the
    // bound 98301.
    ASSERT_EQ((value - 7) % 3, 0u) << value;
    ASSERT_LE(value, 7u + 98301u);
  }
}

// Three calls with equal bounds still consume three draws, so the next draw is the fourth.
TEST(RandomNumbers, EqualBoundsGiveThatValueAndStillDrawOnce) {
  seedRandom(1);
  EXPECT_EQ(random(5, 5), 5u);
  EXPECT_EQ(random(kLargest, kLargest), kLargest);
  EXPECT_EQ(random(0, 0), 0u);
  EXPECT_EQ(nextRandomDraw(), 17515u);  // the fourth draw of seed 1
}

// Both orders of the full range give 0 and consume one draw each, so the next draw is the third.
TEST(RandomNumbers, FullRangeAlwaysGivesZeroAndStillDrawsOnce) {
  seedRandom(1);
  EXPECT_EQ(random(0, kLargest), 0u);
  EXPECT_EQ(random(kLargest, 0), 0u);
  EXPECT_EQ(nextRandomDraw(), 10113u);  // the third draw of seed 1
  seedRandom(7);
  for (std::uint32_t value : randoms(200, 0, kLargest)) ASSERT_EQ(value, 0u);
}

TEST(RandomNumbers, SmallRangeStaysInsideAndReachesBothEnds) {
  seedRandom(12345);
  std::set<std::uint32_t> seen;
  for (std::uint32_t value : randoms(5000, 1, 10)) {
    ASSERT_GE(value, 1u);
    ASSERT_LE(value, 10u);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(*seen.begin(), 1u);
  EXPECT_EQ(*seen.rbegin(), 10u);
}

// Seed text is accepted only as plain decimal digits, with leading zeros allowed and a value of at
// most 4294967295. A sign, a space, a letter or empty text gives nullopt.
TEST(RandomNumbers, SeedTextIsDecimalDigitsWithinThirtyTwoBits) {
  struct Case {
    std::string_view text;
    std::optional<std::uint32_t> seed;
  };
  const Case cases[] = {
      {"0", 0u},          {"1734048000", 1734048000u}, {"4294967295", 4294967295u},
      {"007", 7u},        {"4294967296", std::nullopt}, {"99999999999", std::nullopt},
      {"", std::nullopt}, {"-1", std::nullopt},         {"12a", std::nullopt},
      {" 5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSeed(c.text), c.seed);
  }
}

}  // namespace
}  // namespace rerizev
