// The whole program as one call: title and welcome, the three setup
// dialogues, then one round-engine call per turn until the game is over.
// Always returns the exit status 0, also when input ends mid-game.
#pragma once

#include <functional>

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

// Called with the game after every turn; lets tests and fuzzers check the
// game's invariants as it runs.
using TurnObserver = std::function<void(const Game&)>;

int runGame(Console& console, const TurnObserver& afterEveryTurn = {});

}  // namespace rerizev
