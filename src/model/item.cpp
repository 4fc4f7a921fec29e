/*
 * Keeps each kind's price within its floor and ceiling. Raising cuts only at the ceiling, lowering
 * stops at 0 before lifting to the floor, and setting clamps both ways.
 */
#include "model/item.hpp"

#include <algorithm>
#include <utility>

namespace rerizev {

ItemKind::ItemKind(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
                   std::uint32_t price)
    : name_(std::move(name)),
      priceFloor_(priceFloor),
      priceCeiling_(priceCeiling),
      price_(price) {}

void ItemKind::raisePrice(std::uint32_t amount) {
  // Summed in 64 bits so that no amount can wrap past the ceiling.
  const std::uint64_t raised = std::uint64_t{price_} + amount;
  price_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(raised, priceCeiling_));
}

void ItemKind::lowerPrice(std::uint32_t amount) {
  // Tested first because unsigned subtraction would wrap: price 5 less 8 gives 0, and the floor
  // then applies.
  price_ = amount > price_ ? 0 : price_ - amount;
  if (price_ < priceFloor_) price_ = priceFloor_;
}

void ItemKind::setPrice(std::uint32_t value) {
  if (value > priceCeiling_) value = priceCeiling_;
  if (value < priceFloor_) value = priceFloor_;
  price_ = value;
}

}  // namespace rerizev
