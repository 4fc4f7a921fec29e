// The turn of the player in seat `Game.turn`: the status block with the
// sponsors and the holdings table, then the menu of seven choices until one
// action completes. A refusal or the instructions bring the menu back below
// what is on the screen, without a new status block.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

void playPlayerTurn(Game& game, Console& console);

}  // namespace rerizev
