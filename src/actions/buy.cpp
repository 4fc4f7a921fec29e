#include "actions/buy.hpp"

#include <algorithm>
#include <vector>

#include "actions/item_list.hpp"
#include "console/message.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult buyItems(Game& game, Console& console) {
  Player& buyer = game.currentPlayer();
  Output& out = console.out();

  // The offer: the kinds with market units the buyer can afford, in order
  // of their first market unit, each with its number of market units.
  const std::vector<KindCount> offer = game.marketOffer(buyer.money());
  if (offer.empty()) {
    out << "VIRHE: Et voi ostaa mitään esinettä. \n"_msg;
    return ActionResult::ShowMenuAgain;
  }

  out << "Esineet, joita voit ostaa: \n"_msg;
  for (std::size_t i = 0; i < offer.size(); ++i) {
    printItemListLine(out, i + 1, game.itemKinds[offer[i].kind], offer[i].count);
  }
  const auto choice = askNumber(console, Topic::BuyKind, choicePrompt(out), 1,
                                static_cast<std::uint32_t>(offer.size()));
  const KindCount chosen = offer[choice - 1];

  // The most units: the affordable stock of the kind, the purchase limit and
  // what the money pays for at its price.
  const std::uint32_t price = game.itemKinds[chosen.kind].price();
  std::uint32_t most = std::min(chosen.count, game.maxBuy);
  if (price > 0) most = std::min(most, buyer.money() / price);

  std::uint32_t quantity = 1;
  if (most > 1) {
    say(out, "Montako kappaletta haluat ostaa kyseistä esinettä (1 - %1$u)?\n"_msg, most);
    quantity = askNumber(console, Topic::BuyCount, choicePrompt(out), 1, most,
                         BlankAnswer::GivesMaximum);
  }

  // The kind's first market units, each charged the kind's price.
  for (std::uint32_t i = 0; i < quantity; ++i) {
    game.buyFirstMarketUnit(chosen.kind, game.turn);
    buyer.pay(price);
  }
  return ActionResult::Completed;
}

}  // namespace rerizev
