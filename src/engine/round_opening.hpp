// The opening of a round, shown when the first seat's turn begins: banner,
// interest on every debt (once per round), standings, the removal of a
// player whose debt is over a million, and the market.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

enum class RoundOpening {
  Opened,         // the round goes on to the victory test
  PlayerRemoved,  // a ruined player left; the next call opens the round again
  NoPlayersLeft,  // the game is over
};

RoundOpening openRound(Game& game, Console& console);

}  // namespace rerizev
