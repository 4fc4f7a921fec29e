// The two tables every player sees at a round opening: the standings (money,
// debt, units and net worth of each player) and the market (every kind, its
// stock, price and price range). Pure output; columns are never cut.
#pragma once

#include <ostream>

#include "model/game.hpp"

namespace rerizev {

void printStandings(std::ostream& out, const Game& game);
void printMarket(std::ostream& out, const Game& game);

}  // namespace rerizev
