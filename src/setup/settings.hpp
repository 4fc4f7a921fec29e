// The third setup dialogue: the defaults, or the six settings asked in turn,
// each within its range. It only asks and returns them; runGame starts the
// game with them.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

GameSettings askSettings(Console& console);

}  // namespace rerizev
