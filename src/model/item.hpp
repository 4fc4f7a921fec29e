// The merchandise: a kind of item (a ruler, a comb, a television) with its
// price limits and current price, and the units of it, one record per
// ruler, comb or television, that only say which kind they are and who owns
// them. Every unit of a kind therefore shows the kind's prices.
#pragma once

#include <cstdint>
#include <string>

namespace rerizev {

class ItemKind {
 public:
  // Requires: floor <= price <= ceiling.
  ItemKind(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
           std::uint32_t price);

  const std::string& name() const { return name_; }
  std::uint32_t priceFloor() const { return priceFloor_; }
  std::uint32_t priceCeiling() const { return priceCeiling_; }
  std::uint32_t price() const { return price_; }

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
};

// One unit of merchandise: the position of its kind in the kinds list and
// the seat number of the player who owns it, 0 while it is in the market.
struct Unit {
  std::uint32_t kind;
  std::uint32_t owner;
};
// A long game holds hundreds of thousands of units: each stays this small.
static_assert(sizeof(Unit) == 8);

}  // namespace rerizev
