#include "support/invariants.hpp"

#include <string_view>
#include <unordered_map>

namespace rerizev::testing {
namespace {

std::string describe(std::string_view rule, std::size_t index) {
  return std::string(rule) + " (at " + std::to_string(index) + ")";
}

}  // namespace

std::optional<std::string> GameInvariants::check(const Game& game) {
  const std::size_t seats = game.players.size();
  if (game.items.size() < unitsSeen_) return "a unit disappeared from the game";
  unitsSeen_ = game.items.size();

  std::unordered_map<std::string_view, const Item*> firstOfName;
  for (std::size_t i = 0; i < game.items.size(); ++i) {
    const Item& item = game.items[i];
    if (item.price() < item.priceFloor() || item.price() > item.priceCeiling()) {
      return describe("price outside its floor and ceiling", i);
    }
    if (item.owner() > seats) return describe("unit owned by no current seat", i);
    const auto [first, inserted] = firstOfName.emplace(item.name(), &item);
    if (!inserted && (first->second->price() != item.price() ||
                      first->second->priceFloor() != item.priceFloor() ||
                      first->second->priceCeiling() != item.priceCeiling())) {
      return describe("units of one name with different prices", i);
    }
  }

  for (std::size_t seat = 0; seat < seats; ++seat) {
    const Player& player = game.players[seat];
    if (player.number() != seat + 1) return describe("player number is not its seat", seat);
    if (player.label().rfind(std::to_string(seat + 1) + ". ", 0) != 0) {
      return describe("label does not show the seat number", seat);
    }
    for (const Sponsorship& record : player.sponsors()) {
      if (record.sponsor == 0 || record.sponsor > seats || record.sponsor == seat + 1) {
        return describe("sponsorship naming no other current seat", seat);
      }
    }
  }
  if (seats > 0 && (game.turn < 1 || game.turn > seats)) return "turn outside the seats";
  return std::nullopt;
}

}  // namespace rerizev::testing
