// One unit of merchandise: a ruler, a comb, a television. Units sharing a
// name form a kind and always carry the same price limits and price. The
// three price operations keep the price between floor and ceiling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rerizev {

class Item {
 public:
  // A unit in the market (owner 0). Requires: floor <= price <= ceiling.
  Item(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
       std::uint32_t price);

  const std::string& name() const { return name_; }
  std::uint32_t priceFloor() const { return priceFloor_; }
  std::uint32_t priceCeiling() const { return priceCeiling_; }
  std::uint32_t price() const { return price_; }
  // The seat number of the owning player; 0 while the unit is in the market.
  std::uint32_t owner() const { return owner_; }

  void setOwner(std::uint32_t owner) { owner_ = owner; }

  // Up by the amount, no higher than the ceiling.
  void raisePrice(std::uint32_t amount);
  // Down by the amount, stopping at 0 and then lifted to the floor.
  void lowerPrice(std::uint32_t amount);
  // The value cut to the ceiling, then lifted to the floor.
  void setPrice(std::uint32_t value);

 private:
  std::string name_;
  std::uint32_t priceFloor_;
  std::uint32_t priceCeiling_;
  std::uint32_t price_;
  std::uint32_t owner_ = 0;
};

// The first unit of each distinct name (exact comparison), in order of
// first appearance: the kinds among the given units.
std::vector<Item> firstOfEachName(const std::vector<Item>& units);

// How many of the units carry each name. The keys view the units' names.
std::unordered_map<std::string_view, std::uint32_t> countByName(
    const std::vector<Item>& units);

}  // namespace rerizev
