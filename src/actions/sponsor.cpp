/*
 * Lets the player in turn give money to another player. It lists every other player, asks for a
 * recipient by number, and asks for an amount up to the sponsor's whole cash. It then credits the
 * recipient, who is told the giver, and takes the money from the sponsor.
 */
#include "actions/sponsor.hpp"

#include "actions/item_list.hpp"
#include "console/message.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult sponsorPlayer(Game& game, Console& console) {
  Output& out = console.out();
  // Requiring a second player and some money keeps both the recipient range and the amount range
  // below non-empty.
  if (game.players.size() <= 1 || game.currentPlayer().money() == 0) {
    out << "VIRHE: Et voi sponsoroida ketään. \n"_msg;
    return ActionResult::ShowMenuAgain;
  }

  out << "Valitse pelaaja, jota haluat sponsoroida. \n"_msg;
  for (const Player& player : game.players) {
    if (player.number() != game.turn) out << player.label() << '\n';
  }
  const auto seats = static_cast<std::uint32_t>(game.players.size());
  std::uint32_t recipient =
      askNumber(console, Topic::SponsorRecipient, choicePrompt(out), 1, seats);
  // The asked range includes the sponsor's own number even though it is not listed; choosing it
  // prints an error and asks again until someone else is chosen.
  while (recipient == game.turn) {
    out << "VIRHE: Et voi sponsoroida itseäsi. \n"_msg;
    recipient = askNumber(console, Topic::SponsorRecipient, choicePrompt(out), 1, seats);
  }

  Player& sponsor = game.currentPlayer();
  const std::uint32_t amount =
      askNumber(console, Topic::SponsorAmount,
                phrase(out.language(),
                       "Kuinka suurella rahasummalla haluat sponsoroida? (1 - %1$u): "_msg,
                       sponsor.money()),
                1, sponsor.money(), BlankAnswer::GivesMaximum);
  // The recipient is found at index number - 1 and is given game.turn, so it records who gave.
  game.players[recipient - 1].receiveSponsorship(amount, game.turn);
  sponsor.pay(amount);
  return ActionResult::Completed;
}

}  // namespace rerizev
