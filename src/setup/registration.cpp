/*
 * Asks for player names, numbering each prompt by the next seat, and adds one player per name
 * until the name question gives nothing. The number returned is the size of the whole player list,
 * not just the players added in this call.
 */
#include "setup/registration.hpp"

#include <optional>
#include <string>
#include <utility>

#include "console/input.hpp"
#include "console/message.hpp"

namespace rerizev {

std::size_t registerPlayers(Game& game, Console& console) {
  console.out() << "Anna pelaajien nimet. Paina pelkkää enteriä, kun olet antanut "
                   "kaikki pelaajat.\n"_msg;
  for (;;) {
    const std::string prompt =
        phrase(console.out().language(), "Anna pelaajan %1$u nimi: "_msg,
               static_cast<std::uint32_t>(game.players.size() + 1));
    std::optional<std::string> name = askName(console, Topic::PlayerName, prompt);
    if (!name) return game.players.size();
    game.addPlayer(std::move(*name));
  }
}

}  // namespace rerizev
