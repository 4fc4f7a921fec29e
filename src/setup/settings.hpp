// The third setup dialogue: the defaults, or the six settings asked in turn.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

GameSettings askSettings(Console& console);

}  // namespace rerizev
