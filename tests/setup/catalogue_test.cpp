/*
 * Checks that the default catalogue fills a fresh game with the six item kinds and their 45 market
 * units. The kinds are read back by index and the units by position, so both the kinds' order and
 * the units' order are fixed.
 */
#include "setup/catalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/game.hpp"

namespace rerizev {
namespace {

// The units alternate by kind inside each price group rather than coming kind by kind.
TEST(DefaultCatalogue, AddsFortyFiveMarketUnitsInterleavedByGroup) {
  Game game;
  addDefaultCatalogue(game);

  ASSERT_EQ(game.units().size(), 45u);
  // Ten passes over the three cheap kinds, then five over the dear ones.
  const std::string_view cheap[] = {"Viivotin", "Kampa", "Kirja"};
  const std::string_view dear[] = {"Tuoli", "Pallo", "Televisio"};
  for (std::size_t i = 0; i < game.units().size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "unit " << i);
    // The first 30 units cycle through the cheap kinds and the rest through the dear ones; for
    // example, unit 31 gives (31 - 30) % 3 = 1, which is "Pallo".
    const std::string_view expected = i < 30 ? cheap[i % 3] : dear[(i - 30) % 3];
    EXPECT_EQ(game.kindOf(game.units()[i]).name(), expected);
    // Owner 0 is the market, so no unit starts out owned by a player.
    EXPECT_EQ(game.units()[i].owner, 0u);
  }
}

TEST(DefaultCatalogue, GivesSixKindsWithTheirPricesAndCounts) {
  struct Kind {
    std::string_view name;
    std::uint32_t floor, ceiling, price, units;
  };
  const Kind kinds[] = {
      {"Viivotin", 1, 25, 5, 10}, {"Kampa", 1, 25, 3, 10},
      {"Kirja", 1, 25, 5, 10},    {"Tuoli", 5, 100, 30, 5},
      {"Pallo", 1, 100, 10, 5},   {"Televisio", 100, 1000, 200, 5},
  };
  Game game;
  addDefaultCatalogue(game);

  ASSERT_EQ(game.itemKinds.size(), std::size(kinds));
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    const Kind& want = kinds[k];
    SCOPED_TRACE(std::string(want.name));
    const ItemKind& kind = game.itemKinds[k];
    EXPECT_EQ(kind.name(), want.name);
    EXPECT_EQ(kind.priceFloor(), want.floor);
    EXPECT_EQ(kind.priceCeiling(), want.ceiling);
    EXPECT_EQ(kind.price(), want.price);
    // The counts are read by kind index and add up to 3 × 10 + 3 × 5 = 45, matching the size
    // asserted in the first test.
    EXPECT_EQ(game.unitCount(static_cast<std::uint32_t>(k)), want.units);
  }
}

}  // namespace
}  // namespace rerizev
