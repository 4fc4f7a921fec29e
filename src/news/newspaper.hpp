// Menu choice 1, the newspaper's special issue: one event drawn from 26
// equally likely slots, printed between the banner and the closing rule.
// Reading it is the player's whole turn.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

enum class NewspaperEvent {
  pricesRise,
  pricesCrash,
  presidentRaisesPrice,
  ministerLowersPrice,
  winningSumRises,
  newItemArrives,
  interestRises,
  interestFalls,
  tradeLimitsRise,
  loanLimitRises,
  depressionLevy,
  ownerBonus,
  priceToFloor,
  priceToCeiling,
  ministerGift,
  mayorAddsUnits,
  sponsorReward,
  journalistsAway,
};

// Always completes the turn.
ActionResult readNewspaper(Game& game, Console& console);

}  // namespace rerizev
