// The two tables every player sees at a round opening: the standings (money,
// debt, units and net worth of each player) and the market (every kind, its
// stock, price and price range). Pure output; columns are never cut.
#pragma once

#include "console/output.hpp"
#include "model/game.hpp"

namespace rerizev {

void printStandings(Output& out, const Game& game);
void printMarket(Output& out, const Game& game);

}  // namespace rerizev
