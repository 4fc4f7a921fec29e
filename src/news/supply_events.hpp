// The newspaper's supply events: a new kind from a table of ten arrives in
// the market, or the mayor adds units of an existing kind at its current
// prices. Units are only ever added. Called only by the special issue.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "model/game.hpp"

namespace rerizev {

struct NewItemRow {
  std::string_view name;
  std::uint32_t priceFloor;
  std::uint32_t price;
  std::uint32_t priceCeiling;
};

// The kinds the newspaper can bring, in the order of their draw 1 to 10.
extern const NewItemRow kNewItemTable[10];

void newItemArrives(Game& game, std::ostream& out);
void mayorAddsUnits(Game& game, std::ostream& out);

}  // namespace rerizev
