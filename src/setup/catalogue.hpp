// The second setup dialogue: the market is filled from the default
// catalogue or from the kinds the players type in, every unit in the market.
#pragma once

#include <cstddef>

#include "console/console.hpp"
#include "console/language.hpp"
#include "model/game.hpp"

namespace rerizev {

// The six default kinds, added interleaved: ten passes of rulers, combs and
// books, then five of chairs, balls and televisions; 45 units in all. Their
// names are in the language given.
void addDefaultCatalogue(Game& game, const Language& language = kFinnish);

// Asks whether the players define the items; returns the number of kinds
// added, 0 when the players' own list ended at once.
std::size_t setUpCatalogue(Game& game, Console& console);

}  // namespace rerizev
