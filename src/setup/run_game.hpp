// The whole program as one call: title and welcome, the three setup
// dialogues, then one round-engine call per turn until the game is over.
// Always returns the exit status 0, also when input ends mid-game.
#pragma once

#include "console/console.hpp"

namespace rerizev {

int runGame(Console& console);

}  // namespace rerizev
