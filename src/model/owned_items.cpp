#include "model/owned_items.hpp"

#include <algorithm>

namespace rerizev {

std::uint32_t OwnedItems::countNamed(std::string_view name) const {
  return static_cast<std::uint32_t>(std::count_if(
      ownedUnits.begin(), ownedUnits.end(),
      [name](const Item& unit) { return unit.name() == name; }));
}

OwnedItems collectOwnedItems(const std::vector<Item>& items, std::uint32_t owner) {
  OwnedItems owned;
  for (const Item& item : items) {
    if (item.owner() == owner) owned.ownedUnits.push_back(item);
  }
  owned.ownedKinds = firstOfEachName(owned.ownedUnits);
  return owned;
}

}  // namespace rerizev
