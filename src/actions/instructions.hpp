// Menu choice 7: the rules of the game, a pause, and the menu again. Reads
// and changes nothing in the game, so it may be read any number of times.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"

namespace rerizev {

ActionResult showInstructions(Console& console);

}  // namespace rerizev
