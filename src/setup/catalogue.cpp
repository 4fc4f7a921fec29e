#include "setup/catalogue.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "console/cp850.hpp"
#include "console/input.hpp"
#include "console/text.hpp"

namespace rerizev {
namespace {

struct CatalogueRow {
  std::string_view name;
  std::uint32_t priceFloor;
  std::uint32_t priceCeiling;
  std::uint32_t price;
  std::uint32_t units;
};

// Two groups of three kinds; within a group the kinds share their unit count
// and are added one unit of each per pass.
constexpr CatalogueRow kDefaultCatalogue[2][3] = {
    {{"Viivotin", 1, 25, 5, 10}, {"Kampa", 1, 25, 3, 10}, {"Kirja", 1, 25, 5, 10}},
    {{"Tuoli", 5, 100, 30, 5},
     {"Pallo", 1, 100, 10, 5},
     {"Televisio", 100, 1000, 200, 5}},
};

std::size_t askCustomCatalogue(Game& game, Console& console) {
  console.out() << "Anna esineiden nimet. Paina enteriä, kun olet antanut kaikki "
                   "esineet. \n"_cp850;
  const NameCheck refuseExisting =
      [&game](const std::string& name) -> std::optional<std::string_view> {
    if (game.hasItemNamed(name)) return "VIRHE: Kyseinen esine on jo olemassa. "_cp850;
    return std::nullopt;
  };
  for (std::size_t kinds = 0;; ++kinds) {
    const std::string number = toDecimal(static_cast<std::uint32_t>(kinds + 1));
    const std::optional<std::string> name = askName(
        console, Topic::ItemName, "Anna esineen " + number + " nimi: ", refuseExisting);
    if (!name) return kinds;

    const std::string head = "Anna esineelle " + number + ": " + *name;
    const std::uint32_t floor =
        askNumber(console, Topic::ItemPriceFloor, head + " hinnan alaraja: ", 1, 100000);
    const std::uint32_t ceiling =
        askNumber(console, Topic::ItemPriceCeiling,
                  head + std::string(" hinnan yläraja: "_cp850), floor, 1000000);
    const std::uint32_t price =
        askNumber(console, Topic::ItemPrice, head + " alkuhinta: ", floor, ceiling);
    const std::uint32_t units = askNumber(
        console, Topic::ItemUnits,
        std::string("Anna kyseisten esineiden lukumäärä (1-100): "_cp850), 1, 100);
    for (std::uint32_t i = 0; i < units; ++i) game.addItem(*name, floor, ceiling, price);
  }
}

}  // namespace

void addDefaultCatalogue(Game& game) {
  for (const auto& group : kDefaultCatalogue) {
    for (std::uint32_t pass = 0; pass < group[0].units; ++pass) {
      for (const CatalogueRow& row : group) {
        game.addItem(std::string(row.name), row.priceFloor, row.priceCeiling, row.price);
      }
    }
  }
}

std::size_t setUpCatalogue(Game& game, Console& console) {
  if (askYesNo(console, Topic::OwnCatalogue,
               "Haluatteko määritellä itse esineet? (K/E): "_cp850)) {
    return askCustomCatalogue(game, console);
  }
  addDefaultCatalogue(game);
  return std::size(kDefaultCatalogue) * std::size(kDefaultCatalogue[0]);
}

}  // namespace rerizev
