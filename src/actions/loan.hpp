// Menu choices 4 and 5: borrowing from the bank up to the loan limit, and
// paying the debt back from cash. Interest is charged by the round opening.
#pragma once

#include "actions/action.hpp"
#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

// Refused when the debt has reached the loan limit.
ActionResult takeLoan(Game& game, Console& console);

// Refused when there is no debt. The prompt shows what the cash can pay, but
// any amount up to the whole debt is accepted; no more than the cash is paid.
ActionResult repayDebt(Game& game, Console& console);

}  // namespace rerizev
