/*
 * Carries the decisions of the two benchmark opponents. The plain trader's turn comes from
 * plainPlan: repay if its debt habit allows, else the best sale, else the lowest-placed affordable
 * purchase. At the buy list, plainPurchase follows that plan or falls back to one unit of the
 * cheapest kind listed. PlainStrategy::answer records the market table whenever the list lacks the
 * planned purchase, and plans without buying until that table changes. RandomAnswers draws every
 * answer from its own splitmix64 state, so its sequence depends only on its seed and the order of
 * its questions.
 */
#include "baselines.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/text.hpp"
#include "traders/turn_plan.hpp"

namespace rerizev::bench {
namespace {

bool aboveMiddle(const TraderView::MarketRow& row) {
  // Widened to 64 bits so the doubled price and the summed bounds cannot overflow. With floor 10
  // and ceiling 30, a price of 20 gives 40 > 40, false: the exact middle is not above it.
  return std::uint64_t{row.price} * 2 > std::uint64_t{row.floor} + row.ceiling;
}

// The market table: every kind's units and price.
std::vector<std::uint32_t> marketTable(const TraderView& view) {
  // Units and price alternate per kind, so any change in either makes two tables compare unequal.
  std::vector<std::uint32_t> table;
  for (std::uint32_t kind = 0; kind < view.kindCount(); ++kind) {
    table.push_back(view.kind(kind).units);
    table.push_back(view.kind(kind).price);
  }
  return table;
}

using Debts = PlainStrategy::Debts;

// With `buys` false the plan is a repayment, a sale or the default TurnPlan, never a purchase.
TurnPlan plainPlan(const TraderView& view, bool buys, Debts debts) {
  if (debts != Debts::NeverRepays && view.debt() > 0 && view.money() > 0) {
    return {.move = Move::Repay, .amount = std::min(view.debt(), view.money())};
  }
  // Of the kinds above the middle (any kind, to pay a debt at once), the
  // sale that brings the most.
  const bool raisesMoney = debts == Debts::RepaysAtOnce && view.debt() > 0;
  std::optional<TurnPlan> sale;
  std::uint64_t bestProceeds = 0;
  for (const KindCount& owned : view.holdings()) {
    const TraderView::MarketRow row = view.kind(owned.kind);
    if (!aboveMiddle(row) && !raisesMoney) continue;
    const std::uint32_t count = std::min(owned.count, view.maxSell());
    const std::uint64_t proceeds = std::uint64_t{count} * row.price;
    // The first eligible holding is always taken, even at zero proceeds. After that, only a
    // strictly larger sum replaces it, so ties keep the earlier holding.
    if (!sale || proceeds > bestProceeds) {
      bestProceeds = proceeds;
      sale = TurnPlan{.move = Move::Sell, .kind = owned.kind, .count = count};
    }
  }
  if (sale || !buys) return sale.value_or(TurnPlan{});
  // The affordable kind lowest in its range, as many units as allowed.
  std::optional<TurnPlan> purchase;
  double lowest = 2.0;
  // Uses the buy list when it is on screen, otherwise the estimate from the market table.
  for (const KindCount& offered : view.offer().value_or(view.offerEstimate())) {
    const TraderView::MarketRow row = view.kind(offered.kind);
    if (aboveMiddle(row) || row.price == 0) continue;
    const double position = rangePosition(row);
    if (position < lowest) {
      lowest = position;
      const std::uint32_t count =
          std::min({offered.count, view.maxBuy(), view.money() / row.price});
      purchase = TurnPlan{.move = Move::Buy, .kind = offered.kind, .count = count};
    }
  }
  // A count of zero, for instance when money is below the price, means no purchase.
  if (purchase && purchase->count > 0) return *purchase;
  return {};
}

// Once the buy list is on the screen: the plan, or, when the list lacks
// what the menu's choice counted on, one unit of the cheapest kind listed.
TurnPlan plainPurchase(const TraderView& view, Debts debts) {
  const TurnPlan plan = plainPlan(view, true, debts);
  if (plan.move == Move::Buy) return plan;
  TurnPlan cheapest{.move = Move::Buy, .count = 1};
  std::uint32_t lowest = UINT32_MAX;
  // With no list shown or an empty list, kind keeps its default value.
  for (const KindCount& offered : view.offer().value_or(std::vector<KindCount>{})) {
    if (view.kind(offered.kind).price < lowest) {
      lowest = view.kind(offered.kind).price;
      cheapest.kind = offered.kind;
    }
  }
  return cheapest;
}

}  // namespace

std::uint32_t RandomAnswers::draw(std::uint32_t lo, std::uint32_t hi) {
  // splitmix64: small, fast and the same on every platform.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Computed in 64 bits: for lo 0 and hi UINT32_MAX the span is 2^32, which does not fit in 32
  // bits.
  const std::uint64_t span = std::uint64_t{hi} - lo + 1;
  return lo + static_cast<std::uint32_t>(z % span);
}

std::string RandomAnswers::answer(const Question& question, const TraderView& view) {
  if (question.topic == Topic::Menu) {
    std::vector<Move> acting = {Move::ReadNewspaper};
    if (!view.offerEstimate().empty()) acting.push_back(Move::Buy);
    if (!view.holdings().empty()) acting.push_back(Move::Sell);
    if (view.debt() < view.maxLoan()) acting.push_back(Move::Borrow);
    if (view.debt() > 0) acting.push_back(Move::Repay);
    if (view.playerCount() > 1 && view.money() > 0) acting.push_back(Move::Sponsor);
    const auto last = static_cast<std::uint32_t>(acting.size() - 1);
    return toDecimal(static_cast<std::uint32_t>(acting[draw(0, last)]));
  }
  if (question.topic == Topic::SponsorRecipient) {
    // Any seat but its own.
    const auto others = static_cast<std::uint32_t>(view.playerCount() - 1);
    const std::uint32_t seat = draw(1, others);
    // Skips its own seat. With four players and number 2, draws 1..3 map to 1, 3, 4.
    return toDecimal(seat >= view.number() ? seat + 1 : seat);
  }
  return toDecimal(draw(question.minimum, question.maximum));
}

std::string PlainStrategy::answer(const Question& question, const TraderView& view) {
  const bool buying = question.topic == Topic::BuyKind || question.topic == Topic::BuyCount;
  // A plan that is no longer a buy once the list shows means the list lacked what the menu choice
  // counted on.
  if (question.topic == Topic::BuyKind && plainPlan(view, true, debts_).move != Move::Buy) {
    lackedAt_ = marketTable(view);
  }
  if (buying) return answerFromPlan(plainPurchase(view, debts_), question, view);
  // Buying stays off while the market table equals the one recorded at that moment.
  return answerFromPlan(plainPlan(view, lackedAt_ != marketTable(view), debts_), question,
                        view);
}

}  // namespace rerizev::bench
