#include "traders/speculator.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/text.hpp"

namespace rerizev {
namespace {

// The menu's numbers.
enum class Move : std::uint32_t {
  ReadNewspaper = 1,
  Buy = 2,
  Sell = 3,
  Borrow = 4,
  Repay = 5,
  Sponsor = 6,
};

// One turn's decision. Nothing changes between the menu and the questions
// of the chosen action, so deciding again for each of them gives the same
// plan: the strategy keeps no state between questions.
struct Plan {
  Move move = Move::ReadNewspaper;
  std::uint32_t kind = 0;  // position in the market table
  std::uint32_t count = 0;
  std::uint32_t amount = 0;
};

// Where the price sits in its range: 0 at the floor, 1 at the ceiling.
double rangePosition(const TraderView::MarketRow& row) {
  if (row.ceiling <= row.floor) return 1.0;
  return static_cast<double>(row.price - row.floor) /
         static_cast<double>(row.ceiling - row.floor);
}

constexpr double kSellAt = 0.7;
constexpr double kBuyBelow = 0.3;

std::optional<Plan> repay(const TraderView& view) {
  if (view.debt() == 0 || view.money() == 0) return std::nullopt;
  return Plan{.move = Move::Repay, .amount = std::min(view.debt(), view.money())};
}

// A sale that reaches the winning sum, else the sale of the kind that has
// risen furthest in its range, if it has risen far enough.
std::optional<Plan> sell(const TraderView& view) {
  std::optional<Plan> best;
  double bestPosition = kSellAt;
  for (const KindCount& owned : view.holdings()) {
    const TraderView::MarketRow row = view.kind(owned.kind);
    const std::uint32_t count = std::min(owned.count, view.maxSell());
    const std::uint64_t proceeds = std::uint64_t{count} * row.price;
    if (view.debt() == 0 && view.money() + proceeds >= view.winningSum() &&
        row.price > 0) {
      return Plan{.move = Move::Sell, .kind = owned.kind, .count = count};
    }
    const double position = rangePosition(row);
    if (position >= bestPosition) {
      bestPosition = position;
      best = Plan{.move = Move::Sell, .kind = owned.kind, .count = count};
    }
  }
  return best;
}

// The purchase with the largest expected rise: units of a kind low in its
// range, as many as the money and the limit allow.
std::optional<Plan> buy(const TraderView& view) {
  std::optional<Plan> best;
  double bestGain = 0.0;
  for (const KindCount& offered : view.offer()) {
    const TraderView::MarketRow row = view.kind(offered.kind);
    if (row.price == 0 || rangePosition(row) > kBuyBelow) continue;
    const std::uint32_t count =
        std::min({offered.count, view.maxBuy(), view.money() / row.price});
    const double middle = (static_cast<double>(row.floor) + row.ceiling) / 2.0;
    const double gain = count * (middle - row.price);
    if (count > 0 && gain > bestGain) {
      bestGain = gain;
      best = Plan{.move = Move::Buy, .kind = offered.kind, .count = count};
    }
  }
  return best;
}

Plan decide(const TraderView& view) {
  if (auto plan = repay(view)) return *plan;
  if (auto plan = sell(view)) return *plan;
  if (auto plan = buy(view)) return *plan;
  return Plan{};
}

// The position, from 1, of the kind in a list as the screen shows it.
std::uint32_t listPosition(const std::vector<KindCount>& list, std::uint32_t kind) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind == kind) return static_cast<std::uint32_t>(i + 1);
  }
  return 1;
}

}  // namespace

std::string Speculator::answer(const Question& question, const TraderView& view) {
  const Plan plan = decide(view);
  const auto within = [&question](std::uint32_t value) {
    return toDecimal(std::clamp(value, question.minimum, question.maximum));
  };
  switch (question.topic) {
    case Topic::Menu:
      return within(static_cast<std::uint32_t>(plan.move));
    case Topic::BuyKind:
      return within(listPosition(view.offer(), plan.kind));
    case Topic::SellKind:
      return within(listPosition(view.holdings(), plan.kind));
    case Topic::BuyCount:
    case Topic::SellCount:
      return within(plan.count);
    case Topic::RepayAmount:
    case Topic::LoanAmount:
    case Topic::SponsorAmount:
      return within(plan.amount);
    default:
      return within(question.minimum);
  }
}

}  // namespace rerizev
