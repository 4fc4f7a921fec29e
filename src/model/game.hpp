// The whole state of one running game: the players in seat order, the kinds
// of merchandise in order of their first unit, every unit in order of
// creation, the round and turn counters and the six settings. Owned by
// runGame for the whole run; every other part of the game receives it by
// reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/item.hpp"
#include "model/player.hpp"
#include "model/position_queue.hpp"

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

// A number of units of one kind, the kind given by its position in
// Game::itemKinds.
struct KindCount {
  std::uint32_t kind;
  std::uint32_t count;
};

// Who owns which unit is kept twice: in each unit, and as the positions of
// each kind's market units and of each player's units of each kind. The
// second makes "the first market unit of a kind" and "the player's first
// unit of a kind" cheap however many units the game holds; units change
// hands only through the operations below, which keep both in step.
struct Game {
  // Appends a player whose number is its seat, counted from 1.
  void addPlayer(std::string name);
  // Appends one market unit of the named kind. A name the game lacks starts
  // a new kind with these prices at the end of itemKinds; a unit of a known
  // name takes its kind's prices, which all callers pass anyway.
  void addItem(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
               std::uint32_t price);
  // Appends `count` market units of an existing kind.
  void addUnits(std::uint32_t kind, std::uint32_t count);
  // True when the game has a kind of exactly this name, in the market or owned.
  bool hasItemNamed(std::string_view name) const;
  // The kind's position in itemKinds.
  std::optional<std::uint32_t> findKind(std::string_view name) const;

  // Round and turn 1, the settings stored and every player given the start
  // money. Clearing the screen before the first round is the caller's.
  void start(const GameSettings& settings);
  // The next seat; after the last one, seat 1 of the next round.
  void advanceTurn();
  // The player whose turn it is. Requires: 1 <= turn <= players.size().
  Player& currentPlayer() { return players[turn - 1]; }

  // Removes the player at `index` (from 0): its units go back to the market,
  // the players behind it move up one seat and keep exactly their own units
  // and sponsors, and every label shows the new seat number. Linear in the
  // units.
  void removePlayer(std::size_t index);

  // Every unit, in order of creation.
  const std::vector<Unit>& units() const { return units_; }
  const ItemKind& kindOf(const Unit& unit) const { return itemKinds[unit.kind]; }
  // Units of the kind, in the market and owned.
  std::uint32_t unitCount(std::uint32_t kind) const { return unitCounts_[kind]; }

  // The kinds with market units that cost at most `money`, in order of their
  // first market unit, each with its number of market units.
  std::vector<KindCount> marketOffer(std::uint32_t money) const;
  // The first market unit of the kind passes to the player in `seat`.
  // Requires: the kind has a market unit.
  void buyFirstMarketUnit(std::uint32_t kind, std::uint32_t seat);

  // The kinds the player in `seat` owns, in order of the player's first unit
  // of each, with the player's number of units of each.
  std::vector<KindCount> holdingsOf(std::uint32_t seat) const;
  // The player's first unit of the kind goes back to the market.
  // Requires: the player owns a unit of the kind.
  void returnFirstOwnedUnit(std::uint32_t kind, std::uint32_t seat);
  // How many units of the kind the player owns.
  std::uint32_t ownedCount(std::uint32_t seat, std::uint32_t kind) const;
  // The units the player owns, and their prices summed (wrapping in 32 bits).
  std::uint32_t unitCountOf(std::uint32_t seat) const;
  std::uint32_t holdingsValueOf(std::uint32_t seat) const;

  // Gives any unit to a seat, or 0 for the market, wherever it stands: for
  // setting up a game. Linear in the units of the kind its holder has.
  // Requires: owner <= players.size().
  void setOwner(std::size_t unit, std::uint32_t owner);

  std::vector<Player> players;
  // Every kind in order of its first unit. Kinds are added only by addItem;
  // the price events change their prices here.
  std::vector<ItemKind> itemKinds;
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

 private:
  // The market units of the kind, or the seat's units of it.
  PositionQueue& holder(std::uint32_t owner, std::uint32_t kind);

  std::vector<Unit> units_;
  // By kind: how many units it has, and the positions of its market units.
  std::vector<std::uint32_t> unitCounts_;
  std::vector<PositionQueue> market_;
  // By seat − 1, then by kind: the positions of the seat's units.
  std::vector<std::vector<PositionQueue>> holdings_;
};

}  // namespace rerizev
