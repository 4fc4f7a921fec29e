// What the player in turn owns, copied once at the start of the turn: the
// units in game order and the first of them of each name. The holdings
// table shows them and selling chooses from them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/item.hpp"

namespace rerizev {

struct OwnedItems {
  std::vector<Item> ownedUnits;
  std::vector<Item> ownedKinds;
  // How many owned units carry the name of each entry of ownedKinds.
  std::vector<std::uint32_t> kindCounts;

  // The sum of the owned units' prices, wrapping in 32 bits.
  std::uint32_t totalValue() const;
};

OwnedItems collectOwnedItems(const std::vector<Item>& items, std::uint32_t owner);

}  // namespace rerizev
