// The first setup dialogue: the players' names, one per line, until a blank
// line. Names need not differ; the seat numbers tell players apart.
#pragma once

#include <cstddef>

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

// Returns the number of players registered.
std::size_t registerPlayers(Game& game, Console& console);

}  // namespace rerizev
