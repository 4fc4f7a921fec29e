// What the player in turn owns, taken once at the start of the turn: each
// kind owned, in order of the player's first unit of it, with the player's
// number of units of it, and the totals. The holdings table shows them and
// selling chooses from them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/game.hpp"

namespace rerizev {

struct OwnedItems {
  std::vector<KindCount> ownedKinds;
  std::uint32_t unitCount = 0;
  // The sum of the owned units' prices, wrapping in 32 bits.
  std::uint32_t totalValue = 0;
};

OwnedItems collectOwnedItems(const Game& game, std::uint32_t owner);

}  // namespace rerizev
