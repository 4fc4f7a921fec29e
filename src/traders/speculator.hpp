// The computer traders' own strategy. In order of importance, each turn:
// clear any debt (a player in debt cannot win, and interest compounds),
// cash in once its money and what it can sell reach the winning sum, become
// a sponsor of every other player (each sponsor reward pays every sponsor),
// sell what has risen past the middle of its price range, buy what sits low
// in its range where each euro is expected to grow most, and otherwise read
// the newspaper, the only thing that moves prices, unless somebody else has
// just read it. It never borrows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "traders/strategy.hpp"

namespace rerizev {

class Speculator final : public Strategy {
 public:
  std::string answer(const Question& question, const TraderView& view) override;

  // What it remembers from its own turns.
  struct Memory {
    // The names of the players it has sponsored: a name, unlike a seat
    // number, stays with its player when a player ahead leaves.
    std::vector<std::string> sponsored;
    // The market table and settings as its last turn showed them.
    std::vector<std::uint32_t> lastMarket;
    // True when they have changed since its last turn: somebody else has
    // read the newspaper.
    bool newsSinceLastTurn = false;
  };

 private:
  Memory memory_;
};

}  // namespace rerizev
