// The two places where a game can end by the players' hand: the victory
// screen of the first player with the winning sum and no debt, and the
// prompt to continue at the start of every round.
#pragma once

#include "console/console.hpp"
#include "model/game.hpp"

namespace rerizev {

// The first player, in seat order, with at least the winning sum and no
// debt; nullptr when nobody has won.
Player* findWinner(Game& game);

// The victory screen for the winner, then lines are read until one begins
// with L or l.
void showVictory(Game& game, Player& winner, Console& console);

// False when the answer, trimmed of surrounding blanks, is a lone L or l.
bool askToContinue(Console& console);

}  // namespace rerizev
