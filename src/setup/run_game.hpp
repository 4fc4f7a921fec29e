// The whole program as one call: title and welcome, the three setup
// dialogues, then one round-engine call per turn until the game is over.
// Computer traders, when there are any, answer through the console.
// Always returns the exit status 0, also when input ends mid-game.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/language.hpp"
#include "model/game.hpp"
#include "traders/strategy.hpp"

namespace rerizev {

// Called with the game after every turn; lets tests and fuzzers check the
// game's invariants as it runs.
using TurnObserver = std::function<void(const Game&)>;

// Told of every answer a computer trader gives, just before it is echoed.
using ComputerAnswerObserver = std::function<void(const Question&, std::string_view)>;

struct GameOptions {
  // The language of every text the game writes and of its answer letters.
  const Language* language = &kFinnish;
  // Computer traders in the first seats, one strategy each; none by default.
  std::vector<std::unique_ptr<Strategy>> computers = {};
  TurnObserver afterEveryTurn = {};
  ComputerAnswerObserver onComputerAnswer = {};
};

int runGame(Console& console, GameOptions options = {});

}  // namespace rerizev
