#include "actions/buy.hpp"

#include <algorithm>

#include "actions/item_list.hpp"
#include "console/cp850.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult buyItems(Game& game, Console& console) {
  Player& buyer = game.currentPlayer();
  std::ostream& out = console.out();

  std::vector<Item> offer;
  for (const Item& item : game.items) {
    if (item.owner() == 0 && item.price() <= buyer.money()) offer.push_back(item);
  }
  const std::vector<Item> kinds = firstOfEachName(offer);
  if (kinds.empty()) {
    out << "VIRHE: Et voi ostaa mitään esinettä. \n"_cp850;
    return ActionResult::ShowMenuAgain;
  }

  out << "Esineet, joita voit ostaa: \n";
  printItemList(out, kinds, offer);
  const Item& chosen = kinds[askNumber(console, "Valintasi: ", 1,
                                       static_cast<std::uint32_t>(kinds.size())) - 1];

  // The most units: the affordable stock of the name, the purchase limit and
  // what the money pays for at the listed price.
  const std::uint32_t price = chosen.price();
  std::uint32_t most = std::min(countByName(offer)[chosen.name()], game.maxBuy);
  if (price > 0) most = std::min(most, buyer.money() / price);

  std::uint32_t quantity = 1;
  if (most > 1) {
    out << "Montako kappaletta haluat ostaa kyseistä esinettä (1 - "_cp850 << most
        << ")?\n";
    quantity = askNumber(console, "Valintasi: ", 1, most, BlankAnswer::GivesMaximum);
  }

  for (Item& item : game.items) {
    if (quantity == 0) break;
    if (item.owner() == 0 && item.name() == chosen.name()) {
      item.setOwner(game.turn);
      buyer.pay(item.price());
      --quantity;
    }
  }
  return ActionResult::Completed;
}

}  // namespace rerizev
