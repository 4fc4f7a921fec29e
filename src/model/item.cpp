#include "model/item.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace rerizev {

Item::Item(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
           std::uint32_t price)
    : name_(std::move(name)),
      priceFloor_(priceFloor),
      priceCeiling_(priceCeiling),
      price_(price) {}

void Item::raisePrice(std::uint32_t amount) {
  // Summed in 64 bits so that no amount can wrap past the ceiling.
  const std::uint64_t raised = std::uint64_t{price_} + amount;
  price_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(raised, priceCeiling_));
}

void Item::lowerPrice(std::uint32_t amount) {
  price_ = amount > price_ ? 0 : price_ - amount;
  if (price_ < priceFloor_) price_ = priceFloor_;
}

void Item::setPrice(std::uint32_t value) {
  if (value > priceCeiling_) value = priceCeiling_;
  if (value < priceFloor_) value = priceFloor_;
  price_ = value;
}

std::vector<Item> firstOfEachName(const std::vector<Item>& units) {
  std::vector<Item> kinds;
  std::unordered_set<std::string_view> seen;
  // Units of one name often stand in a run (added together); a unit named
  // like the one before it needs no lookup.
  const std::string* previous = nullptr;
  for (const Item& unit : units) {
    if (previous != nullptr && unit.name() == *previous) continue;
    previous = &unit.name();
    if (seen.insert(unit.name()).second) kinds.push_back(unit);
  }
  return kinds;
}

std::unordered_map<std::string_view, std::uint32_t> countByName(
    const std::vector<Item>& units) {
  std::unordered_map<std::string_view, std::uint32_t> counts;
  // A run of units of one name is counted with one lookup.
  std::uint32_t* runCount = nullptr;
  const std::string* runName = nullptr;
  for (const Item& unit : units) {
    if (runName == nullptr || unit.name() != *runName) {
      runName = &unit.name();
      runCount = &counts[unit.name()];
    }
    ++*runCount;
  }
  return counts;
}

}  // namespace rerizev
