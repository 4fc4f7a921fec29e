#include "support/checked_game.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "console/console.hpp"
#include "console/language.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "support/invariants.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev::testing {

namespace {

std::optional<std::string> playOnce(std::uint32_t seed, std::string_view input,
                                    std::size_t computers, const Language& language) {
  seedRandom(seed);
  StringSource in{std::string(input)};
  DiscardingOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  GameInvariants invariants;
  std::size_t turns = 0;
  std::optional<std::string> firstBroken;
  GameOptions options;
  options.language = &language;
  options.computers = computerTraders(computers);
  options.afterEveryTurn = [&](const Game& game) {
    ++turns;
    if (firstBroken) return;
    if (const auto broken = invariants.check(game)) {
      firstBroken = "after turn " + std::to_string(turns) + ": " + *broken;
    }
  };
  runGame(console, std::move(options));
  if (firstBroken && computers > 0) {
    *firstBroken =
        "with " + std::to_string(computers) + " computer traders, in " +
        std::string(language.code) + ", " + *firstBroken;
  }
  return firstBroken;
}

}  // namespace

std::optional<std::string> playCheckedGame(std::string_view bytes) {
  std::uint32_t seed = 0;
  std::size_t used = 0;
  for (; used < 4 && used < bytes.size(); ++used) {
    seed = seed << 8 | static_cast<unsigned char>(bytes[used]);
  }
  const std::string_view input = bytes.substr(used);
  if (auto broken = playOnce(seed, input, 0, kFinnish)) return broken;
  const Language* english = findLanguage("en");
  return playOnce(seed, input, 1 + seed % 3, seed % 2 == 1 && english ? *english : kFinnish);
}

}  // namespace rerizev::testing
