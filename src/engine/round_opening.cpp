#include "engine/round_opening.hpp"

#include "console/cp850.hpp"
#include "engine/tables.hpp"

namespace rerizev {
namespace {

constexpr std::uint32_t kDebtLimit = 1000000;

void chargeInterestOncePerRound(Game& game, Output& out) {
  if (game.round <= 1 || game.interestChargedInRound == game.round) return;
  out << "Pelaajien velat kasvoivat korkoa " << game.interestRate << " prosenttia.\n";
  for (Player& player : game.players) player.addInterest(game.interestRate);
  game.interestChargedInRound = game.round;
}

}  // namespace

RoundOpening openRound(Game& game, Console& console) {
  Output& out = console.out();
  console.clearScreen();
  out << "Pelikierros " << game.round
      << " alkaa.          Rahamäärä, jolla voittaa pelin: "_cp850 << game.winningSum
      << '\n';
  chargeInterestOncePerRound(game, out);
  out << '\n';
  printStandings(out, game);
  out << '\n';

  for (std::size_t seat = 0; seat < game.players.size(); ++seat) {
    if (game.players[seat].debt() <= kDebtLimit) continue;
    out << "Pelaajalla " << game.players[seat].label() << " on yli miljoona velkaa. \n"
        << "Hänet poistetaan pelistä turvallisuussyistä. \n"_cp850;
    game.removePlayer(seat);
    console.pause();
    return RoundOpening::PlayerRemoved;
  }

  if (game.players.empty()) {
    out << "Pelaajat loppuivat, lopetetaan peli. \n";
    console.pause();
    return RoundOpening::NoPlayersLeft;
  }

  printMarket(out, game);
  out << '\n';
  return RoundOpening::Opened;
}

}  // namespace rerizev
