/*
 * Turns a plan into the line typed for each question: `planned` picks the plan's field that
 * matches the question's topic, turning a kind into its place from 1 in the list on screen, and
 * `answerFromPlan` clamps that into the question's range before writing it as a decimal.
 */
#include "traders/turn_plan.hpp"

#include <algorithm>
#include <vector>

#include "console/text.hpp"

namespace rerizev {
namespace {

// The position, from 1, of the kind in a list as the screen shows it.
std::uint32_t listPosition(const std::vector<KindCount>& list, std::uint32_t kind) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind == kind) return static_cast<std::uint32_t>(i + 1);
  }
  // A kind missing from the list falls back to the first entry, as does any kind while the buy
  // list is hidden and the offer empty.
  return 1;
}

std::uint32_t planned(const TurnPlan& plan, const Question& question,
                      const TraderView& view) {
  switch (question.topic) {
    case Topic::Menu:
      return static_cast<std::uint32_t>(plan.move);
    case Topic::BuyKind:
      return listPosition(view.offer().value_or(std::vector<KindCount>{}), plan.kind);
    case Topic::SellKind:
      return listPosition(view.holdings(), plan.kind);
    case Topic::BuyCount:
    case Topic::SellCount:
      return plan.count;
    case Topic::SponsorRecipient:
      return plan.recipient;
    case Topic::LoanAmount:
    case Topic::RepayAmount:
    case Topic::SponsorAmount:
      return plan.amount;
    default:
      // Any other topic gets the smallest answer the question allows.
      return question.minimum;
  }
}

}  // namespace

std::string answerFromPlan(const TurnPlan& plan, const Question& question,
                           const TraderView& view) {
  return toDecimal(
      std::clamp(planned(plan, question, view), question.minimum, question.maximum));
}

double rangePosition(const TraderView::MarketRow& row) {
  // A ceiling at or below the floor counts as the top of the range.
  if (row.ceiling <= row.floor) return 1.0;
  // For example, price 40 in a range of 20 to 80 gives 20 / 60, about 0.33.
  return static_cast<double>(row.price - row.floor) /
         static_cast<double>(row.ceiling - row.floor);
}

}  // namespace rerizev
