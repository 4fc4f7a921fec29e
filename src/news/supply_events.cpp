#include "news/supply_events.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp850.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {
namespace {

struct NewItemRow {
  std::string_view name;
  std::uint32_t priceFloor;
  std::uint32_t price;
  std::uint32_t priceCeiling;
};

// The kinds the newspaper can bring, in the order of their draw 1 to 10.
constexpr NewItemRow kNewItemTable[10] = {
    {"Kaivinkone", 1000, 2000, 10000},
    {"Sirkkeli", 10, 500, 10000},
    {"Nuppineula", 1, 2, 3},
    {"Veturi", 50, 100, 1000},
    {"Vesilasi", 5, 6, 7},
    {"Tietokone", 100, 1000, 2000},
    {"Vauvaistuin", 5, 10, 1000},
    {"Ompelukone", 1, 50, 1000},
    {"Omakotitalo", 5000, 10000, 100000},
    {"Nojatuoli", 10, 100, 1000},
};

constexpr int kMostDraws = 100;

// A row whose name the game lacks, or, when every draw hits an existing
// name, the row of the last draw.
const NewItemRow& drawNewItemRow(const Game& game) {
  const NewItemRow* row = nullptr;
  for (int draw = 0; draw < kMostDraws; ++draw) {
    row = &kNewItemTable[random(1, 10) - 1];
    if (!game.hasItemNamed(row->name)) break;
  }
  return *row;
}

}  // namespace

void newItemArrives(Game& game, Output& out) {
  out << "    Markkinoille tulee uusi esine, ";
  const NewItemRow& row = drawNewItemRow(game);
  // A kind the game already has gets one more unit at its current price.
  std::uint32_t shownPrice = row.price;
  if (const std::optional<std::uint32_t> existing = game.findKind(row.name)) {
    game.addUnits(*existing, 1);
    shownPrice = game.itemKinds[*existing].price();
  } else {
    game.addItem(std::string(row.name), row.priceFloor, row.priceCeiling, row.price);
  }
  out << row.name << ". \n"
      << "    Hintaa sillä on "_cp850 << shownPrice << " euroa. \n"
      << "    Kunnanvaltuusto juhlistaa uutta esinettä ilotulituksella ja \n"_cp850
      << "    parilla vapaapäivällä. \n"_cp850;
}

void mayorAddsUnits(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t count = random(3, 10);
  out << "    Kunnanjohtaja tykkää niin valtavasti esineestä "_cp850 << kind.name()
      << ",\n"
      << "    että laittaa niitä "_cp850 << count << " lisää markkinoille. \n"_cp850;
  game.addUnits(drawn, count);
}

}  // namespace rerizev
