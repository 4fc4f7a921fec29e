/*
 * Keeps the units, each kind's market queue and each seat's holdings in step as units are created,
 * bought, returned, reassigned and freed by a removal. Every move updates the queue the unit
 * leaves, the queue it joins and the unit's owner field. Listings of kinds are built by sorting on
 * each queue's first position.
 */
#include "model/game.hpp"

#include <algorithm>
#include <utility>

namespace rerizev {
namespace {

// The kinds of the queues that hold positions, in order of their first
// position, each with its number of positions.
template <typename Holds>
std::vector<KindCount> inOrderOfFirstUnit(const std::vector<PositionQueue>& byKind,
                                          Holds holds) {
  // Pairs of first position and kind with its count, sorted on that position. For example, a kind
  // whose queue starts at 7 is listed after one that starts at 2.
  std::vector<std::pair<std::uint32_t, KindCount>> found;
  for (std::uint32_t kind = 0; kind < byKind.size(); ++kind) {
    const PositionQueue& queue = byKind[kind];
    if (!queue.empty() && holds(kind)) {
      found.push_back({queue.first(), {kind, queue.size()}});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<KindCount> kinds;
  kinds.reserve(found.size());
  for (const auto& entry : found) kinds.push_back(entry.second);
  return kinds;
}

}  // namespace

void Game::addPlayer(std::string name) {
  // The new seat gets one empty queue per existing kind; addItem extends every seat when a kind is
  // added later.
  players.emplace_back(std::move(name), static_cast<std::uint32_t>(players.size() + 1));
  holdings_.emplace_back(itemKinds.size());
}

void Game::addItem(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
                   std::uint32_t price) {
  // A repeated name adds only a unit; the prices passed with it are ignored.
  std::optional<std::uint32_t> kind = findKind(name);
  if (!kind) {
    kind = static_cast<std::uint32_t>(itemKinds.size());
    itemKinds.emplace_back(std::move(name), priceFloor, priceCeiling, price);
    unitCounts_.push_back(0);
    market_.emplace_back();
    for (std::vector<PositionQueue>& seat : holdings_) seat.emplace_back();
  }
  addUnits(*kind, 1);
}

void Game::addUnits(std::uint32_t kind, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // A unit's position is its index in units_, and it is created with owner 0, in the market.
    market_[kind].add(static_cast<std::uint32_t>(units_.size()));
    units_.push_back({kind, 0});
  }
  // unitCounts_ counts every unit of the kind, in the market or owned; buying, returning and
  // removals leave it unchanged.
  unitCounts_[kind] += count;
}

bool Game::hasItemNamed(std::string_view name) const {
  return findKind(name).has_value();
}

std::optional<std::uint32_t> Game::findKind(std::string_view name) const {
  for (std::uint32_t kind = 0; kind < itemKinds.size(); ++kind) {
    if (itemKinds[kind].name() == name) return kind;
  }
  return std::nullopt;
}

void Game::start(const GameSettings& settings) {
  round = 1;
  turn = 1;
  startMoney = settings.startMoney;
  winningSum = settings.winningSum;
  interestRate = settings.interestRate;
  maxBuy = settings.maxBuy;
  maxSell = settings.maxSell;
  maxLoan = settings.maxLoan;
  for (Player& player : players) player.setMoney(startMoney);
}

void Game::advanceTurn() {
  ++turn;
  // With 3 players, turn 3 becomes 4, which exceeds the player count, so turn goes back to 1 and
  // round goes up by one.
  if (turn > players.size()) {
    turn = 1;
    ++round;
  }
}

void Game::removePlayer(std::size_t index) {
  const auto seat = static_cast<std::uint32_t>(index + 1);
  for (std::uint32_t kind = 0; kind < itemKinds.size(); ++kind) {
    // The seat's positions join the market queues before its row of holdings is erased, which
    // shifts later seats down one index.
    for (std::uint32_t position : holdings_[index][kind].positions()) {
      market_[kind].add(position);
    }
  }
  holdings_.erase(holdings_.begin() + static_cast<std::ptrdiff_t>(index));
  // Owner fields must follow the erase so that `owner − 1` still indexes holdings_. For example,
  // removing seat 2 of 4 turns owner 2 into 0, 3 into 2 and 4 into 3.
  for (Unit& unit : units_) {
    if (unit.owner == seat) {
      unit.owner = 0;
    } else if (unit.owner > seat) {
      --unit.owner;
    }
  }
  players.erase(players.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = 0; i < players.size(); ++i) {
    players[i].setNumber(static_cast<std::uint32_t>(i + 1));
    // forgetSponsor receives the removed seat's number, in the same pass as the renumbering.
    players[i].forgetSponsor(seat);
  }
}

std::vector<KindCount> Game::marketOffer(std::uint32_t money) const {
  return inOrderOfFirstUnit(
      market_, [&](std::uint32_t kind) { return itemKinds[kind].price() <= money; });
}

void Game::buyFirstMarketUnit(std::uint32_t kind, std::uint32_t seat) {
  const std::uint32_t position = market_[kind].takeFirst();
  holder(seat, kind).add(position);
  units_[position].owner = seat;
}

std::vector<KindCount> Game::holdingsOf(std::uint32_t seat) const {
  return inOrderOfFirstUnit(holdings_[seat - 1], [](std::uint32_t) { return true; });
}

void Game::returnFirstOwnedUnit(std::uint32_t kind, std::uint32_t seat) {
  const std::uint32_t position = holder(seat, kind).takeFirst();
  market_[kind].add(position);
  units_[position].owner = 0;
}

std::uint32_t Game::ownedCount(std::uint32_t seat, std::uint32_t kind) const {
  return holdings_[seat - 1][kind].size();
}

std::uint32_t Game::unitCountOf(std::uint32_t seat) const {
  std::uint32_t count = 0;
  for (const PositionQueue& units : holdings_[seat - 1]) count += units.size();
  return count;
}

std::uint32_t Game::holdingsValueOf(std::uint32_t seat) const {
  // The sum of every unit's price: per kind, its price times its units.
  std::uint32_t value = 0;
  for (std::uint32_t kind = 0; kind < itemKinds.size(); ++kind) {
    // For example, a price of 5 with 3 units adds 15.
    value += itemKinds[kind].price() * holdings_[seat - 1][kind].size();
  }
  return value;
}

void Game::setOwner(std::size_t unit, std::uint32_t owner) {
  Unit& moved = units_[unit];
  const auto position = static_cast<std::uint32_t>(unit);
  // The unit leaves whichever queue holds it now, so the old owner must be read before it is
  // overwritten.
  holder(moved.owner, moved.kind).remove(position);
  holder(owner, moved.kind).add(position);
  moved.owner = owner;
}

PositionQueue& Game::holder(std::uint32_t owner, std::uint32_t kind) {
  return owner == 0 ? market_[kind] : holdings_[owner - 1][kind];
}

}  // namespace rerizev
