#include "model/game.hpp"

#include <algorithm>
#include <utility>

namespace rerizev {

void Game::addPlayer(std::string name) {
  players.emplace_back(std::move(name), static_cast<std::uint32_t>(players.size() + 1));
}

void Game::addItem(std::string name, std::uint32_t priceFloor, std::uint32_t priceCeiling,
                   std::uint32_t price) {
  items.emplace_back(std::move(name), priceFloor, priceCeiling, price);
}

bool Game::hasItemNamed(std::string_view name) const {
  return std::any_of(items.begin(), items.end(),
                     [name](const Item& item) { return item.name() == name; });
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

void Game::rebuildItemKinds() { itemKinds = firstOfEachName(items); }

void Game::advanceTurn() {
  ++turn;
  if (turn > players.size()) {
    turn = 1;
    ++round;
  }
}

void Game::removePlayer(std::size_t index) {
  const auto seat = static_cast<std::uint32_t>(index + 1);
  for (Item& item : items) {
    if (item.owner() == seat) {
      item.setOwner(0);
    } else if (item.owner() > seat) {
      item.setOwner(item.owner() - 1);
    }
  }
  players.erase(players.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = 0; i < players.size(); ++i) {
    players[i].setNumber(static_cast<std::uint32_t>(i + 1));
    players[i].forgetSponsor(seat);
  }
}

}  // namespace rerizev
