// How a computer trader plays: one answer for each question of its own turn,
// from what it sees. A strategy draws no random numbers of the game's.
#pragma once

#include <string>

#include "console/question.hpp"
#include "traders/view.hpp"

namespace rerizev {

// How well a computer trader plays.
enum class Strength { Easy, Normal, Hard };

class Strategy {
 public:
  virtual ~Strategy() = default;
  // The answer line to a question of the trader's own turn, as it would be
  // typed. An answer the game refuses is asked again, and the seat then
  // answers for the strategy, so a strategy cannot stall the game.
  virtual std::string answer(const Question& question, const TraderView& view) = 0;
};

}  // namespace rerizev
