// The round engine: one call plays one player's turn, opening a new round
// first when seat 1 is due. The main loop calls it until it answers false.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

// True while the game goes on; false after a victory, a stop at the prompt
// to continue or when no player is left.
bool playTurn(Game& game, Console& console);

}  // namespace rerizev
