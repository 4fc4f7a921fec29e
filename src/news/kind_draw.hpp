// How the newspaper's one-kind events pick their kind: one draw over the
// kinds list rebuilt at the start of the turn. Used by the price, supply and
// levy events.
#pragma once

#include "model/game.hpp"

namespace rerizev {

// An entry of `game.itemKinds`, drawing exactly one number. Some events say
// random(1, n) and take entry k − 1, others random(0, n − 1) and take entry
// k; for the same draw both name the same entry, so both use this.
// Requires: at least one kind.
const Item& drawKind(const Game& game);

}  // namespace rerizev
