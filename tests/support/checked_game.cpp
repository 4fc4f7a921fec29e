#include "support/checked_game.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "support/invariants.hpp"

namespace rerizev::testing {

std::optional<std::string> playCheckedGame(std::string_view bytes) {
  std::uint32_t seed = 0;
  std::size_t used = 0;
  for (; used < 4 && used < bytes.size(); ++used) {
    seed = seed << 8 | static_cast<unsigned char>(bytes[used]);
  }
  seedRandom(seed);

  StringSource in{std::string(bytes.substr(used))};
  DiscardingOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  GameInvariants invariants;
  std::size_t turns = 0;
  std::optional<std::string> firstBroken;
  GameOptions options;
  options.afterEveryTurn = [&](const Game& game) {
    ++turns;
    if (firstBroken) return;
    if (const auto broken = invariants.check(game)) {
      firstBroken = "after turn " + std::to_string(turns) + ": " + *broken;
    }
  };
  runGame(console, std::move(options));
  return firstBroken;
}

}  // namespace rerizev::testing
