// Menu choice 2: the player in turn buys units of one name from the market,
// paying each unit's own price. Refused only when nothing is affordable.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

ActionResult buyItems(Game& game, Console& console);

}  // namespace rerizev
