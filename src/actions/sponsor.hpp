// Menu choice 6: the player in turn gives money to another player, who keeps
// a record of the gift. Refused in a game of one player or without money.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

ActionResult sponsorPlayer(Game& game, Console& console);

}  // namespace rerizev
