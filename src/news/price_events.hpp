// The newspaper's price events: every unit of a kind moves together, owned
// units included, and the headline always states the amount drawn, even
// where the ceiling or the floor cuts it. Called only by the special issue.
#pragma once

#include <ostream>

#include "model/game.hpp"

namespace rerizev {

void pricesRise(Game& game, std::ostream& out);
void pricesCrash(Game& game, std::ostream& out);
void presidentRaisesPrice(Game& game, std::ostream& out);
void ministerLowersPrice(Game& game, std::ostream& out);
void priceToFloor(Game& game, std::ostream& out);
void priceToCeiling(Game& game, std::ostream& out);

}  // namespace rerizev
