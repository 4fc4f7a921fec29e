// The whole state of one running game: the players in seat order, every
// unit of merchandise in order of creation, the kinds list rebuilt at every
// turn, the round and turn counters and the six settings. Owned by runGame
// for the whole run; every other part of the game receives it by reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/item.hpp"
#include "model/player.hpp"

namespace rerizev {

// The six values chosen at setup, always in this order.
struct GameSettings {
  std::uint32_t startMoney = 50;
  std::uint32_t winningSum = 1000;
  std::uint32_t interestRate = 10;
  std::uint32_t maxBuy = 10;
  std::uint32_t maxSell = 10;
  std::uint32_t maxLoan = 1000;
};

struct Game {
  // Appends a player whose number is its seat, counted from 1.
  void addPlayer(std::string name);
  // Appends one market unit.
  void addItem(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
               std::uint32_t price);
  // True when some unit, in the market or owned, has exactly this name.
  bool hasItemNamed(std::string_view name) const;

  // Round and turn 1, the settings stored and every player given the start
  // money. Clearing the screen before the first round is the caller's.
  void start(const GameSettings& settings);

  // The first unit of each distinct name, in order of first appearance.
  void rebuildItemKinds();
  // The next seat; after the last one, seat 1 of the next round.
  void advanceTurn();
  // The player whose turn it is. Requires: 1 <= turn <= players.size().
  Player& currentPlayer() { return players[turn - 1]; }

  // Removes the player at `index` (from 0): its units go back to the market,
  // the players behind it move up one seat and keep exactly their own units
  // and sponsors, and every label shows the new seat number.
  void removePlayer(std::size_t index);

  std::vector<Player> players;
  std::vector<Item> items;
  std::vector<Item> itemKinds;
  std::uint32_t round = 0;
  std::uint32_t startMoney = 0;
  std::uint32_t winningSum = 0;
  std::uint32_t turn = 0;
  std::uint32_t interestRate = 0;
  std::uint32_t maxBuy = 0;
  std::uint32_t maxSell = 0;
  std::uint32_t maxLoan = 0;
  // The last round whose opening charged interest, so that an opening
  // repeated after a removal does not charge it twice.
  std::uint32_t interestChargedInRound = 0;
};

}  // namespace rerizev
