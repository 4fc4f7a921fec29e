// The newspaper's rule changes: the winning sum, the interest rate, the
// trading limits and the loan limit move for the rest of the game. Only the
// interest rate ever falls. Called only by the special issue.
#pragma once

#include "console/output.hpp"
#include "model/game.hpp"

namespace rerizev {

// Leaves its last line open: the closing rule follows it directly.
void winningSumRises(Game& game, Output& out);
void interestRises(Game& game, Output& out);
// Never below 1 %; a rate of 0 stays 0 and the fall announced is 0.
void interestFalls(Game& game, Output& out);
void tradeLimitsRise(Game& game, Output& out);
void loanLimitRises(Game& game, Output& out);

}  // namespace rerizev
