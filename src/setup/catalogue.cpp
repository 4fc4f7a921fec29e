/*
 * Fills the game's market with items, either from a built-in table of six kinds or from kinds
 * typed in at the console. setUpCatalogue asks the yes/no question and picks the path. The typed
 * path asks each kind's name, price floor, price ceiling, starting price and unit count, and keeps
 * asking until the name question gives nothing. Both paths add one game item per unit, and both
 * return the number of kinds added; run_game ends the game when that number is zero.
 */
#include "setup/catalogue.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "console/input.hpp"
#include "console/message.hpp"
#include "console/text.hpp"

namespace rerizev {
namespace {

// One default kind: its translatable name, the price range its items keep, their starting price,
// and a unit count, of which addDefaultCatalogue reads only the first row's in each group.
struct CatalogueRow {
  Message name;
  std::uint32_t priceFloor;
  std::uint32_t priceCeiling;
  std::uint32_t price;
  std::uint32_t units;
};

// Two groups of three kinds; within a group the kinds share their unit count
// and are added one unit of each per pass.
constexpr CatalogueRow kDefaultCatalogue[2][3] = {
    {{"Viivotin"_msg, 1, 25, 5, 10},
     {"Kampa"_msg, 1, 25, 3, 10},
     {"Kirja"_msg, 1, 25, 5, 10}},
    {{"Tuoli"_msg, 5, 100, 30, 5},
     {"Pallo"_msg, 1, 100, 10, 5},
     {"Televisio"_msg, 100, 1000, 200, 5}},
};

// Returns how many kinds were fully entered. Each bound is asked within the one before it (floor 1
// to 100000, ceiling from the floor to 1000000, price from floor to ceiling), so floor <= price <=
// ceiling holds for every typed kind; with floor 5 and ceiling 50, the price is asked in 5..50.
std::size_t askCustomCatalogue(Game& game, Console& console) {
  const Language& language = console.out().language();
  console.out() << "Anna esineiden nimet. Paina enteriä, kun olet antanut kaikki "
                   "esineet. \n"_msg;
  // Refuses a name any item in the game already has, including kinds typed earlier in this
  // dialogue, because each kind's units are added before the next name is asked.
  const NameCheck refuseExisting =
      [&game, &language](const std::string& name) -> std::optional<std::string_view> {
    if (game.hasItemNamed(name)) {
      return translate(language, "VIRHE: Kyseinen esine on jo olemassa. "_msg);
    }
    return std::nullopt;
  };
  for (std::size_t kinds = 0;; ++kinds) {
    const auto number = static_cast<std::uint32_t>(kinds + 1);
    const std::optional<std::string> name =
        askName(console, Topic::ItemName, phrase(language, "Anna esineen %1$u nimi: "_msg, number),
                refuseExisting);
    // When the name question gives nothing, `kinds` is the number of kinds already added, so 0 if
    // it happens at the first name.
    if (!name) return kinds;

    const std::uint32_t floor = askNumber(
        console, Topic::ItemPriceFloor,
        phrase(language, "Anna esineelle %1$u: %2$s hinnan alaraja: "_msg, number, *name), 1,
        100000);
    const std::uint32_t ceiling = askNumber(
        console, Topic::ItemPriceCeiling,
        phrase(language, "Anna esineelle %1$u: %2$s hinnan yläraja: "_msg, number, *name),
        floor, 1000000);
    const std::uint32_t price = askNumber(
        console, Topic::ItemPrice,
        phrase(language, "Anna esineelle %1$u: %2$s alkuhinta: "_msg, number, *name), floor,
        ceiling);
    const std::uint32_t units =
        askNumber(console, Topic::ItemUnits,
                  std::string(translate(language,
                                        "Anna kyseisten esineiden lukumäärä (1-100): "_msg)),
                  1, 100);
    // Each unit is a separate item in the game, all with the same name, bounds and price.
    for (std::uint32_t i = 0; i < units; ++i) game.addItem(*name, floor, ceiling, price);
  }
}

}  // namespace

void addDefaultCatalogue(Game& game, const Language& language) {
  for (const auto& group : kDefaultCatalogue) {
    // The passes run inside each group and the rows inside each pass, so the three kinds of a
    // group alternate unit by unit.
    for (std::uint32_t pass = 0; pass < group[0].units; ++pass) {
      for (const CatalogueRow& row : group) {
        game.addItem(std::string(translate(language, row.name)), row.priceFloor,
                     row.priceCeiling, row.price);
      }
    }
  }
}

std::size_t setUpCatalogue(Game& game, Console& console) {
  if (askYesNo(console, Topic::OwnCatalogue,
               translate(console.out().language(),
                         "Haluatteko määritellä itse esineet? (K/E): "_msg))) {
    return askCustomCatalogue(game, console);
  }
  addDefaultCatalogue(game, console.out().language());
  // The number of kinds, 2 groups times 3 rows, not the number of units added.
  return std::size(kDefaultCatalogue) * std::size(kDefaultCatalogue[0]);
}

}  // namespace rerizev
