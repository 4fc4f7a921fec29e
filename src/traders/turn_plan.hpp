// One turn's decision, and the answers it gives to the menu and to the
// questions of the chosen action. A strategy decides a plan; this turns it
// into the lines it types, so that no strategy has to know the dialogue.
#pragma once

#include <cstdint>
#include <string>

#include "console/question.hpp"
#include "traders/view.hpp"

namespace rerizev {

// The menu's numbers.
enum class Move : std::uint32_t {
  ReadNewspaper = 1,
  Buy = 2,
  Sell = 3,
  Borrow = 4,
  Repay = 5,
  Sponsor = 6,
};

struct TurnPlan {
  Move move = Move::ReadNewspaper;
  std::uint32_t kind = 0;  // position in the market table
  std::uint32_t count = 0;
  std::uint32_t amount = 0;
  std::uint32_t recipient = 0;  // seat number
};

// The line the plan answers to a question of its turn, kept within the
// question's range: the menu entry, the kind's place in the list shown, the
// count, the amount or the seat.
std::string answerFromPlan(const TurnPlan& plan, const Question& question,
                           const TraderView& view);

// Where the price sits in its range: 0 at the floor, 1 at the ceiling (and
// 1 for a range of one price).
double rangePosition(const TraderView::MarketRow& row);

}  // namespace rerizev
