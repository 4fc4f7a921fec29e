// Menu choice 3: the player in turn sells units of one name back to the
// market at their current price. Works from the holdings copied at the start
// of the turn; refused when the player owns nothing.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"
#include "model/game.hpp"
#include "model/owned_items.hpp"

namespace rerizev {

ActionResult sellItems(Game& game, Console& console, const OwnedItems& owned);

}  // namespace rerizev
