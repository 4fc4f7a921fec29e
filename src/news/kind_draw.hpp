// How the newspaper's one-kind events pick their kind: one draw over the
// kinds list. Used by the price, supply and levy events.
#pragma once

#include <cstdint>

#include "model/game.hpp"

namespace rerizev {

// The position of an entry of `game.itemKinds`, drawing exactly one number.
// Some events say random(1, n) and take entry k − 1, others random(0, n − 1)
// and take entry k; for the same draw both name the same entry, so both use
// this. Requires: at least one kind.
std::uint32_t drawKind(const Game& game);

}  // namespace rerizev
