/*
 * Tests that raisePrice, lowerPrice and setPrice keep an item kind's price between the floor and
 * ceiling given at construction and leave both bounds unchanged. Each case gives a range, a
 * starting price, one change and the expected price. The cases cover clamping at each bound and a
 * lowering larger than the price, which reaches 0 before the floor applies. They also cover a
 * floor of 0, and a range whose floor equals its ceiling, where any change, even by 4294967295,
 * leaves the price at 10.
 */
#include "model/item.hpp"

#include <gtest/gtest.h>

namespace rerizev {
namespace {

enum class Change { Raise, Lower, Set };

TEST(ItemPrices, StayBetweenFloorAndCeiling) {
  struct Case {
    std::uint32_t floor, ceiling, price;
    Change change;
    std::uint32_t amount, expected;
  };
  const Case cases[] = {
      {1, 25, 20, Change::Raise, 3, 23},   {1, 25, 20, Change::Raise, 5, 25},
      {1, 25, 20, Change::Raise, 10, 25},  {1, 25, 20, Change::Lower, 3, 17},
      {1, 25, 20, Change::Lower, 19, 1},   {1, 25, 20, Change::Lower, 20, 1},
      {1, 25, 20, Change::Lower, 30, 1},  // stops at 0, then lifted to the floor
      {0, 25, 20, Change::Lower, 30, 0},   {5, 100, 30, Change::Lower, 27, 5},
      {5, 100, 30, Change::Set, 0, 5},     {5, 100, 30, Change::Set, 1000, 100},
      {5, 100, 30, Change::Set, 42, 42},   {5, 100, 30, Change::Set, 5, 5},
      {5, 100, 30, Change::Set, 100, 100}, {10, 10, 10, Change::Raise, 7, 10},
      {10, 10, 10, Change::Lower, 7, 10},  {10, 10, 10, Change::Lower, 4294967295u, 10},
      {10, 10, 10, Change::Set, 0, 10},    {10, 10, 10, Change::Set, 4294967295u, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.floor << "-" << c.ceiling << " at " << c.price << ", change "
                 << static_cast<int>(c.change) << " by " << c.amount);
    ItemKind kind("Viivotin", c.floor, c.ceiling, c.price);
    switch (c.change) {
      case Change::Raise:
        kind.raisePrice(c.amount);
        break;
      case Change::Lower:
        kind.lowerPrice(c.amount);
        break;
      case Change::Set:
        kind.setPrice(c.amount);
        break;
    }
    EXPECT_EQ(kind.price(), c.expected);
    EXPECT_EQ(kind.priceFloor(), c.floor);
    EXPECT_EQ(kind.priceCeiling(), c.ceiling);
  }
}

}  // namespace
}  // namespace rerizev
