#include "engine/tables.hpp"

#include <cstdint>
#include <vector>

#include "console/cp850.hpp"
#include "console/text.hpp"

namespace rerizev {
namespace {

struct Holdings {
  std::uint32_t count = 0;
  std::uint32_t value = 0;
};

// Every seat's holdings in one pass over the units, indexed by seat number;
// units whose owner names no seat are not counted.
std::vector<Holdings> holdingsBySeat(const Game& game) {
  std::vector<Holdings> bySeat(game.players.size() + 1);
  for (const Item& item : game.items) {
    if (item.owner() == 0 || item.owner() >= bySeat.size()) continue;
    Holdings& holdings = bySeat[item.owner()];
    ++holdings.count;
    holdings.value += item.price();
  }
  return bySeat;
}

}  // namespace

void printStandings(std::ostream& out, const Game& game) {
  out << "Tilanne: \n\n"
      << "    Pelaaja:               Rahaa:   Velkaa:  Esineitä:  Varallisuus:\n"_cp850
      << "    ---------------------------------------------------------------------\n";
  const std::vector<Holdings> bySeat = holdingsBySeat(game);
  for (const Player& player : game.players) {
    const Holdings& holdings = bySeat[player.number()];
    out << "    " << padRight(player.label(), 23) << padNumber(player.money(), 9)
        << padNumber(player.debt(), 9) << padNumber(holdings.count, 11)
        << player.netWorth(holdings.value) << '\n';
  }
}

void printMarket(std::ostream& out, const Game& game) {
  out << "Esineet: \n\n"
      << "    Esine:               Lukumäärä:     Hinta:    Hinta-alue: \n"_cp850
      << "    ------------------------------------------------------------------------\n";
  auto stock = countByName(game.items);
  for (const Item& kind : game.itemKinds) {
    out << "    " << padRight(kind.name(), 21) << padNumber(stock[kind.name()], 15)
        << padNumber(kind.price(), 10) << kind.priceFloor() << " - "
        << kind.priceCeiling() << '\n';
  }
}

}  // namespace rerizev
