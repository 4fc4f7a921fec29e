#include "actions/sell.hpp"

#include <algorithm>

#include "actions/item_list.hpp"
#include "console/cp850.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult sellItems(Game& game, Console& console, const OwnedItems& owned) {
  std::ostream& out = console.out();
  if (owned.ownedKinds.empty()) {
    out << "VIRHE: Sinulla ei ole esineitä, joita voisit myydä. \n"_cp850;
    return ActionResult::ShowMenuAgain;
  }

  out << "Valitse esine, jonka haluat myydä. \n"_cp850;
  for (std::size_t i = 0; i < owned.ownedKinds.size(); ++i) {
    printItemListLine(out, i + 1, owned.ownedKinds[i], owned.kindCounts[i]);
  }
  const std::uint32_t choice = askNumber(
      console, "Valintasi: ", 1, static_cast<std::uint32_t>(owned.ownedKinds.size()));
  const std::string& name = owned.ownedKinds[choice - 1].name();

  const std::uint32_t most = std::min(owned.kindCounts[choice - 1], game.maxSell);
  std::uint32_t quantity = 1;
  if (most > 1) {
    out << "Montako kappaletta haluat myydä kyseistä esinettä (1 - "_cp850 << most
        << ")?\n";
    quantity = askNumber(console, "Valintasi: ", 1, most, BlankAnswer::GivesMaximum);
  }

  Player& seller = game.currentPlayer();
  for (Item& item : game.items) {
    if (quantity == 0) break;
    if (item.owner() == game.turn && item.name() == name) {
      item.setOwner(0);
      seller.addMoney(item.price());
      --quantity;
    }
  }
  return ActionResult::Completed;
}

}  // namespace rerizev
