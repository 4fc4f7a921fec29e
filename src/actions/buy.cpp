#include "actions/buy.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "actions/item_list.hpp"
#include "console/cp850.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult buyItems(Game& game, Console& console) {
  Player& buyer = game.currentPlayer();
  std::ostream& out = console.out();

  // The offer: market units the buyer can afford, listed by name in order
  // of first appearance, each name with its first unit's price.
  std::vector<const Item*> kinds;
  std::unordered_map<std::string_view, std::uint32_t> offered;
  for (const Item& item : game.items) {
    if (item.owner() != 0 || item.price() > buyer.money()) continue;
    if (offered[item.name()]++ == 0) kinds.push_back(&item);
  }
  if (kinds.empty()) {
    out << "VIRHE: Et voi ostaa mitään esinettä. \n"_cp850;
    return ActionResult::ShowMenuAgain;
  }

  out << "Esineet, joita voit ostaa: \n";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    printItemListLine(out, i + 1, *kinds[i], offered[kinds[i]->name()]);
  }
  const auto choice =
      askNumber(console, "Valintasi: ", 1, static_cast<std::uint32_t>(kinds.size()));
  // A copy: buying below changes the owners of the units the list points to.
  const Item chosen = *kinds[choice - 1];

  // The most units: the affordable stock of the name, the purchase limit and
  // what the money pays for at the listed price.
  const std::uint32_t price = chosen.price();
  std::uint32_t most = std::min(offered[chosen.name()], game.maxBuy);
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
