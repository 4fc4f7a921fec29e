// The newspaper's rule changes: the winning sum, the interest rate, the
// trading limits and the loan limit move for the rest of the game. Only the
// interest rate ever falls. Called only by the special issue.
#pragma once

#include <ostream>

#include "model/game.hpp"

namespace rerizev {

// Leaves its last line open: the closing rule follows it directly.
void winningSumRises(Game& game, std::ostream& out);
void interestRises(Game& game, std::ostream& out);
// Never below 1 %; a rate of 0 stays 0 and the fall announced is 0.
void interestFalls(Game& game, std::ostream& out);
void tradeLimitsRise(Game& game, std::ostream& out);
void loanLimitRises(Game& game, std::ostream& out);

}  // namespace rerizev
