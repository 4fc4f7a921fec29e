// Small builders and readers for the games the tests set up by hand: players
// seated and started, an account set to exact money and debt, and who owns
// each unit. They only call the model's own operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/game.hpp"

namespace rerizev::testing {

// The players seated in this order and the game started: round 1, turn 1,
// everyone with the start money. No items.
Game gameWith(const std::vector<std::string>& names, GameSettings settings = {});

// Leaves the player with exactly this money and debt.
void setAccount(Player& player, std::uint32_t money, std::uint32_t debt);

// Leaves the player with no money and exactly this debt.
void owe(Player& player, std::uint32_t debt);

// The owner of every unit in the game's order; 0 for the market.
std::vector<std::uint32_t> ownersOf(const Game& game);

// Gives the first units of the game these owners, in order.
void setOwners(Game& game, const std::vector<std::uint32_t>& owners);

}  // namespace rerizev::testing
