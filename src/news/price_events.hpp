// The newspaper's price events: every unit of a kind moves together, owned
// units included, and the headline always states the amount drawn, even
// where the ceiling or the floor cuts it. Called only by the special issue.
#pragma once

#include "console/output.hpp"
#include "model/game.hpp"

namespace rerizev {

void pricesRise(Game& game, Output& out);
void pricesCrash(Game& game, Output& out);
void presidentRaisesPrice(Game& game, Output& out);
void ministerLowersPrice(Game& game, Output& out);
void priceToFloor(Game& game, Output& out);
void priceToCeiling(Game& game, Output& out);

}  // namespace rerizev
