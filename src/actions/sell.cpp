/*
 * Sells units of one owned kind. It lists the holdings copied at the start of the turn and asks
 * which kind and how many. It then hands units back one at a time and pays the kind's current
 * price for each. When nothing is owned, it asks for the menu again.
 */
#include "actions/sell.hpp"

#include <algorithm>

#include "actions/item_list.hpp"
#include "console/message.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult sellItems(Game& game, Console& console, const OwnedItems& owned) {
  Output& out = console.out();
  if (owned.ownedKinds.empty()) {
    out << "VIRHE: Sinulla ei ole esineitä, joita voisit myydä. \n"_msg;
    return ActionResult::ShowMenuAgain;
  }

  out << "Valitse esine, jonka haluat myydä. \n"_msg;
  for (std::size_t i = 0; i < owned.ownedKinds.size(); ++i) {
    const KindCount& owns = owned.ownedKinds[i];
    printItemListLine(out, i + 1, game.itemKinds[owns.kind], owns.count);
  }
  const std::uint32_t choice =
      askNumber(console, Topic::SellKind, choicePrompt(out), 1,
                static_cast<std::uint32_t>(owned.ownedKinds.size()));
  // The choice is 1-based and limited to the list's size, so choice - 1 is always a valid index.
  const KindCount chosen = owned.ownedKinds[choice - 1];

  // The cap is the smaller of the units owned and the game's sale limit; e.g. owning 7 with a
  // limit of 5 allows 1 - 5.
  const std::uint32_t most = std::min(chosen.count, game.maxSell);
  std::uint32_t quantity = 1;
  // askNumber already skips a range of one value, but this test also keeps the quantity question
  // from being printed.
  if (most > 1) {
    say(out, "Montako kappaletta haluat myydä kyseistä esinettä (1 - %1$u)?\n"_msg, most);
    quantity = askNumber(console, Topic::SellCount, choicePrompt(out), 1, most,
                         BlankAnswer::GivesMaximum);
  }

  // The seller's first units of the kind, each paid at the kind's price.
  Player& seller = game.currentPlayer();
  const std::uint32_t price = game.itemKinds[chosen.kind].price();
  // Each pass hands back one unit of the kind for the player in turn and credits one price, so 3
  // units at 4 euros add 12.
  for (std::uint32_t i = 0; i < quantity; ++i) {
    game.returnFirstOwnedUnit(chosen.kind, game.turn);
    seller.addMoney(price);
  }
  return ActionResult::Completed;
}

}  // namespace rerizev
