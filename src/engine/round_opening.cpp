/*
 * Opens a round: the banner, interest charged at most once per round, and the standings. Then, on
 * each call, at most one player whose debt is over kDebtLimit is removed and the function returns
 * so the caller opens the round again. Otherwise the market follows.
 */
#include "engine/round_opening.hpp"

#include "console/message.hpp"
#include "console/text.hpp"
#include "engine/tables.hpp"

namespace rerizev {
namespace {

constexpr std::uint32_t kDebtLimit = 1000000;

void chargeInterestOncePerRound(Game& game, Output& out) {
  // Round 1 charges no interest. The recorded round keeps an opening repeated after a removal from
  // charging twice.
  if (game.round <= 1 || game.interestChargedInRound == game.round) return;
  say(out, "Pelaajien velat kasvoivat korkoa %1$u prosenttia.\n"_msg, game.interestRate);
  for (Player& player : game.players) player.addInterest(game.interestRate);
  game.interestChargedInRound = game.round;
}

}  // namespace

RoundOpening openRound(Game& game, Console& console) {
  Output& out = console.out();
  console.clearScreen();
  say(out, "Pelikierros %1$u alkaa.          Rahamäärä, jolla voittaa pelin: %2$u\n"_msg,
      game.round, game.winningSum);
  chargeInterestOncePerRound(game, out);
  out << '\n';
  printStandings(out, game);
  out << '\n';

  for (std::size_t seat = 0; seat < game.players.size(); ++seat) {
    const Player& ruined = game.players[seat];
    if (ruined.debt() <= kDebtLimit) continue;
    // The seat's number and the name apart, so that a language may name the
    // player by name alone.
    say(out,
        "Pelaajalla %1$s. %2$s on yli miljoona velkaa. \n"
        "Hänet poistetaan pelistä turvallisuussyistä. \n"_msg,
        toDecimal(ruined.number()), ruined.name());
    // Only the first ruined seat goes per call. The repeated opening, with interest already
    // charged, finds any others.
    game.removePlayer(seat);
    console.pause();
    return RoundOpening::PlayerRemoved;
  }

  // After the last player is removed, the following call finds the list empty and ends here.
  if (game.players.empty()) {
    out << "Pelaajat loppuivat, lopetetaan peli. \n"_msg;
    console.pause();
    return RoundOpening::NoPlayersLeft;
  }

  printMarket(out, game);
  out << '\n';
  return RoundOpening::Opened;
}

}  // namespace rerizev
