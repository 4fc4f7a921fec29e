/*
 * Plays one turn: at seat 1 the round opens first, a winner or a stop ends play, and otherwise the
 * player's menu runs and the turn advances.
 */
#include "engine/play_turn.hpp"

#include "engine/player_turn.hpp"
#include "engine/round_opening.hpp"
#include "engine/victory.hpp"

namespace rerizev {

bool playTurn(Game& game, Console& console) {
  if (game.turn == 1) {
    switch (openRound(game, console)) {
      case RoundOpening::Opened:
        break;
      case RoundOpening::PlayerRemoved:
        // The turn stays at 1, so the next call opens the round anew.
        return true;
      case RoundOpening::NoPlayersLeft:
        return false;
    }
  }
  if (Player* winner = findWinner(game)) {
    showVictory(game, *winner, console);
    return false;
  }
  if (game.turn == 1 && !askToContinue(console)) return false;
  playPlayerTurn(game, console);
  game.advanceTurn();
  return true;
}

}  // namespace rerizev
