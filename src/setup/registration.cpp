#include "setup/registration.hpp"

#include <optional>
#include <string>
#include <utility>

#include "console/cp850.hpp"
#include "console/input.hpp"
#include "console/text.hpp"

namespace rerizev {

std::size_t registerPlayers(Game& game, Console& console) {
  console.out() << "Anna pelaajien nimet. Paina pelkkää enteriä, kun olet antanut "
                   "kaikki pelaajat.\n"_cp850;
  for (;;) {
    const std::string prompt =
        "Anna pelaajan " +
        toDecimal(static_cast<std::uint32_t>(game.players.size() + 1)) + " nimi: ";
    std::optional<std::string> name = askName(console, Topic::PlayerName, prompt);
    if (!name) return game.players.size();
    game.addPlayer(std::move(*name));
  }
}

}  // namespace rerizev
