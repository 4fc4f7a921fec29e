/*
 * Builds started games and sets exact accounts and unit owners using only the model's own
 * operations, so the tests stay within the model's rules.
 */
#include "support/game_fixtures.hpp"

namespace rerizev::testing {

Game gameWith(const std::vector<std::string>& names, GameSettings settings) {
  Game game;
  for (const std::string& name : names) game.addPlayer(name);
  game.start(settings);
  return game;
}

void setAccount(Player& player, std::uint32_t money, std::uint32_t debt) {
  // The order matters: debt is cleared and money emptied first, so the payment of the debt amount
  // can only be owed, and setting the money last makes both values exact.
  player.reduceDebt(player.debt());
  player.setMoney(0);
  player.pay(debt);
  player.setMoney(money);
}

void owe(Player& player, std::uint32_t debt) { setAccount(player, 0, debt); }

std::vector<std::uint32_t> ownersOf(const Game& game) {
  std::vector<std::uint32_t> owners;
  for (const Unit& unit : game.units()) owners.push_back(unit.owner);
  return owners;
}

void setOwners(Game& game, const std::vector<std::uint32_t>& owners) {
  // Positions past the end of the given list keep their current owners.
  for (std::size_t i = 0; i < owners.size(); ++i) game.setOwner(i, owners[i]);
}

}  // namespace rerizev::testing
