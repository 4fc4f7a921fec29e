/*
 * Checks a running game's state against the rules it must keep and returns the first broken one as
 * text, with the index of the kind, unit or seat where it broke. The market offer and each seat's
 * holdings are rebuilt from the units and compared with what the game reports. The checker
 * remembers the unit count between calls, so one instance should follow a single game turn by
 * turn.
 */
#include "support/invariants.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rerizev::testing {
namespace {

// Appends the index to the rule, so ("kind miscounted", 3) gives "kind miscounted (at 3)".
std::string describe(std::string_view rule, std::size_t index) {
  return std::string(rule) + " (at " + std::to_string(index) + ")";
}

// Recounts, from the units themselves, what the game keeps for the market
// and for every seat: the kinds in order of their first unit, with counts.
std::vector<KindCount> recount(const Game& game, std::uint32_t owner,
                               std::uint32_t money) {
  std::vector<KindCount> kinds;
  // Maps each kind to its place in `kinds`, with SIZE_MAX meaning not yet seen. The list therefore
  // follows the order of each kind's first unit: units of kinds 2, 0, 2 give [{2, 2}, {0, 1}].
  std::vector<std::size_t> entry(game.itemKinds.size(), SIZE_MAX);
  for (const Unit& unit : game.units()) {
    // Units priced above `money` are skipped, so passing UINT32_MAX counts every unit of the
    // owner.
    if (unit.owner != owner || game.kindOf(unit).price() > money) continue;
    if (entry[unit.kind] == SIZE_MAX) {
      entry[unit.kind] = kinds.size();
      kinds.push_back({unit.kind, 0});
    }
    ++kinds[entry[unit.kind]].count;
  }
  return kinds;
}

// Both the order and the counts must match; the same counts in another order fail.
bool same(const std::vector<KindCount>& a, const std::vector<KindCount>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].count != b[i].count) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> GameInvariants::check(const Game& game) {
  const std::size_t seats = game.players.size();
  // Compared before `unitsSeen_` is updated, so any drop since the last call fails even if
  // everything else holds.
  if (game.units().size() < unitsSeen_) return "a unit disappeared from the game";
  unitsSeen_ = game.units().size();

  std::unordered_set<std::string_view> names;
  for (std::size_t k = 0; k < game.itemKinds.size(); ++k) {
    const ItemKind& kind = game.itemKinds[k];
    if (kind.price() < kind.priceFloor() || kind.price() > kind.priceCeiling()) {
      return describe("price outside its floor and ceiling", k);
    }
    if (!names.insert(kind.name()).second) return describe("two kinds of one name", k);
  }
  std::vector<std::uint32_t> unitsOfKind(game.itemKinds.size(), 0);
  for (std::size_t i = 0; i < game.units().size(); ++i) {
    const Unit& unit = game.units()[i];
    if (unit.kind >= game.itemKinds.size()) return describe("unit of no kind", i);
    // Owner 0 is the market, as the market recount below uses it, so owners from 0 to `seats`
    // pass.
    if (unit.owner > seats) return describe("unit owned by no current seat", i);
    ++unitsOfKind[unit.kind];
  }
  for (std::uint32_t k = 0; k < game.itemKinds.size(); ++k) {
    if (unitsOfKind[k] != game.unitCount(k)) return describe("kind miscounted", k);
  }

  // What buying and selling see must be what the units say.
  const bool inTurn = game.turn >= 1 && game.turn <= seats;
  // Between turns no player's money limits the offer, so the market is compared with every unit it
  // holds.
  const std::uint32_t money = inTurn ? game.players[game.turn - 1].money() : UINT32_MAX;
  if (!same(game.marketOffer(money), recount(game, 0, money))) {
    return "the market disagrees with the units";
  }
  for (std::size_t seat = 0; seat < seats; ++seat) {
    const Player& player = game.players[seat];
    const auto number = static_cast<std::uint32_t>(seat + 1);
    if (player.number() != number) return describe("player number is not its seat", seat);
    // An `rfind` at position 0 tests for a prefix: seat 0's label must start with "1. ".
    if (player.label().rfind(std::to_string(number) + ". ", 0) != 0) {
      return describe("label does not show the seat number", seat);
    }
    if (!same(game.holdingsOf(number), recount(game, number, UINT32_MAX))) {
      return describe("holdings disagree with the units", seat);
    }
    for (const Sponsorship& record : player.sponsors()) {
      // A sponsor of 0, one beyond the seats, or the player's own number is refused.
      if (record.sponsor == 0 || record.sponsor > seats || record.sponsor == number) {
        return describe("sponsorship naming no other current seat", seat);
      }
    }
  }
  // A game with no seats skips this test.
  if (seats > 0 && (game.turn < 1 || game.turn > seats)) return "turn outside the seats";
  return std::nullopt;
}

}  // namespace rerizev::testing
