// What the player in turn owns, copied once at the start of the turn: the
// units in game order and the first of them of each name. The holdings
// table shows them and selling chooses from them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/item.hpp"

namespace rerizev {

struct OwnedItems {
  std::vector<Item> ownedUnits;
  std::vector<Item> ownedKinds;

  // How many of the owned units have this name.
  std::uint32_t countNamed(std::string_view name) const;
};

OwnedItems collectOwnedItems(const std::vector<Item>& items, std::uint32_t owner);

}  // namespace rerizev
