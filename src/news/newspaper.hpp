// Menu choice 1, the newspaper's special issue: one event drawn from 26
// equally likely slots, printed between the banner and the closing rule.
// Reading it is the player's whole turn.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>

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

// The event of each slot; slot s is entry s − 1.
extern const std::array<NewspaperEvent, 26> kNewspaperSlots;

// Prints the event's lines and applies it, drawing its own random numbers.
// Every event ends its last line except winningSumRises.
void runNewspaperEvent(NewspaperEvent event, Game& game, std::ostream& out);

// Nothing happens: one of six texts on the journalists' absence.
void journalistsAway(Game& game, std::ostream& out);

// Always completes the turn.
ActionResult readNewspaper(Game& game, Console& console);

}  // namespace rerizev
