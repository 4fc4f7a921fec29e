#include "model/owned_items.hpp"

namespace rerizev {

std::uint32_t OwnedItems::totalValue() const {
  std::uint32_t value = 0;
  for (const Item& unit : ownedUnits) value += unit.price();
  return value;
}

OwnedItems collectOwnedItems(const std::vector<Item>& items, std::uint32_t owner) {
  OwnedItems owned;
  for (const Item& item : items) {
    if (item.owner() == owner) owned.ownedUnits.push_back(item);
  }
  owned.ownedKinds = firstOfEachName(owned.ownedUnits);
  const auto counts = countByName(owned.ownedUnits);
  for (const Item& kind : owned.ownedKinds) {
    owned.kindCounts.push_back(counts.at(kind.name()));
  }
  return owned;
}

}  // namespace rerizev
