#include "news/supply_events.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/message.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {
namespace {

struct NewItemRow {
  Message name;
  std::uint32_t priceFloor;
  std::uint32_t price;
  std::uint32_t priceCeiling;
};

// The kinds the newspaper can bring, in the order of their draw 1 to 10.
constexpr NewItemRow kNewItemTable[10] = {
    {"Kaivinkone"_msg, 1000, 2000, 10000},
    {"Sirkkeli"_msg, 10, 500, 10000},
    {"Nuppineula"_msg, 1, 2, 3},
    {"Veturi"_msg, 50, 100, 1000},
    {"Vesilasi"_msg, 5, 6, 7},
    {"Tietokone"_msg, 100, 1000, 2000},
    {"Vauvaistuin"_msg, 5, 10, 1000},
    {"Ompelukone"_msg, 1, 50, 1000},
    {"Omakotitalo"_msg, 5000, 10000, 100000},
    {"Nojatuoli"_msg, 10, 100, 1000},
};

constexpr int kMostDraws = 100;

// A row whose name (in the game's language) the game lacks, or, when every
// draw hits an existing name, the row of the last draw.
const NewItemRow& drawNewItemRow(const Game& game, const Language& language) {
  const NewItemRow* row = nullptr;
  for (int draw = 0; draw < kMostDraws; ++draw) {
    row = &kNewItemTable[random(1, 10) - 1];
    if (!game.hasItemNamed(translate(language, row->name))) break;
  }
  return *row;
}

}  // namespace

void newItemArrives(Game& game, Output& out) {
  const NewItemRow& row = drawNewItemRow(game, out.language());
  const std::string_view name = translate(out.language(), row.name);
  // A kind the game already has gets one more unit at its current price.
  std::uint32_t shownPrice = row.price;
  if (const std::optional<std::uint32_t> existing = game.findKind(name)) {
    game.addUnits(*existing, 1);
    shownPrice = game.itemKinds[*existing].price();
  } else {
    game.addItem(std::string(name), row.priceFloor, row.priceCeiling, row.price);
  }
  say(out,
      "    Markkinoille tulee uusi esine, %1$s. \n"
      "    Hintaa sillä on %2$u euroa. \n"
      "    Kunnanvaltuusto juhlistaa uutta esinettä ilotulituksella ja \n"
      "    parilla vapaapäivällä. \n"_msg,
      name, shownPrice);
}

void mayorAddsUnits(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t count = random(3, 10);
  say(out,
      "    Kunnanjohtaja tykkää niin valtavasti esineestä %1$s,\n"
      "    että laittaa niitä %2$u lisää markkinoille. \n"_msg,
      kind.name(), count);
  game.addUnits(drawn, count);
}

}  // namespace rerizev
