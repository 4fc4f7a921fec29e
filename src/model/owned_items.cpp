/*
 * Gathers one owner's holdings, unit count and holdings value from the game.
 */
#include "model/owned_items.hpp"

namespace rerizev {

OwnedItems collectOwnedItems(const Game& game, std::uint32_t owner) {
  return {game.holdingsOf(owner), game.unitCountOf(owner), game.holdingsValueOf(owner)};
}

}  // namespace rerizev
