// The newspaper's supply events: a new kind from a table of ten arrives in
// the market, or the mayor adds units of an existing kind at its current
// prices. Units are only ever added. Called only by the special issue.
#pragma once

#include "console/output.hpp"
#include "model/game.hpp"

namespace rerizev {

void newItemArrives(Game& game, Output& out);
void mayorAddsUnits(Game& game, Output& out);

}  // namespace rerizev
