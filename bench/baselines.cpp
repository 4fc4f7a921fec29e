#include "baselines.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "console/text.hpp"

namespace rerizev::bench {
namespace {

enum Menu : std::uint32_t {
  kNewspaper = 1,
  kBuy = 2,
  kSell = 3,
  kBorrow = 4,
  kRepay = 5,
  kSponsor = 6,
};

// The position, from 1, of the kind in a list as the screen shows it.
std::uint32_t listPosition(const std::vector<KindCount>& list, std::uint32_t kind) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind == kind) return static_cast<std::uint32_t>(i + 1);
  }
  return 1;
}

// Where the price sits in its range: 0 at the floor, 1 at the ceiling.
double rangePosition(const TraderView::MarketRow& row) {
  if (row.ceiling <= row.floor) return 1.0;
  return static_cast<double>(row.price - row.floor) / (row.ceiling - row.floor);
}

bool aboveMiddle(const TraderView::MarketRow& row) {
  return std::uint64_t{row.price} * 2 > std::uint64_t{row.floor} + row.ceiling;
}

struct PlainPlan {
  std::uint32_t move = kNewspaper;
  std::uint32_t kind = 0;
  std::uint32_t count = 0;
  std::uint32_t amount = 0;
};

PlainPlan plainPlan(const TraderView& view) {
  if (view.debt() > 0 && view.money() > 0) {
    return {.move = kRepay, .amount = std::min(view.debt(), view.money())};
  }
  // Of the kinds above the middle, the sale that brings the most.
  std::optional<PlainPlan> sale;
  std::uint64_t bestProceeds = 0;
  for (const KindCount& owned : view.holdings()) {
    const TraderView::MarketRow row = view.kind(owned.kind);
    if (!aboveMiddle(row)) continue;
    const std::uint32_t count = std::min(owned.count, view.maxSell());
    const std::uint64_t proceeds = std::uint64_t{count} * row.price;
    if (!sale || proceeds > bestProceeds) {
      bestProceeds = proceeds;
      sale = PlainPlan{.move = kSell, .kind = owned.kind, .count = count};
    }
  }
  if (sale) return *sale;
  // The affordable kind lowest in its range, as many units as allowed.
  std::optional<PlainPlan> purchase;
  double lowest = 2.0;
  for (const KindCount& offered : view.offer()) {
    const TraderView::MarketRow row = view.kind(offered.kind);
    if (aboveMiddle(row) || row.price == 0) continue;
    const double position = rangePosition(row);
    if (position < lowest) {
      lowest = position;
      const std::uint32_t count =
          std::min({offered.count, view.maxBuy(), view.money() / row.price});
      purchase = PlainPlan{.move = kBuy, .kind = offered.kind, .count = count};
    }
  }
  if (purchase && purchase->count > 0) return *purchase;
  return {};
}

}  // namespace

std::uint32_t RandomAnswers::draw(std::uint32_t lo, std::uint32_t hi) {
  // splitmix64: small, fast and the same on every platform.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const std::uint64_t span = std::uint64_t{hi} - lo + 1;
  return lo + static_cast<std::uint32_t>(z % span);
}

std::string RandomAnswers::answer(const Question& question, const TraderView& view) {
  if (question.topic == Topic::Menu) {
    std::vector<std::uint32_t> acting = {kNewspaper};
    if (!view.offer().empty()) acting.push_back(kBuy);
    if (!view.holdings().empty()) acting.push_back(kSell);
    if (view.debt() < view.maxLoan()) acting.push_back(kBorrow);
    if (view.debt() > 0) acting.push_back(kRepay);
    if (view.playerCount() > 1 && view.money() > 0) acting.push_back(kSponsor);
    const auto last = static_cast<std::uint32_t>(acting.size() - 1);
    return toDecimal(acting[draw(0, last)]);
  }
  if (question.topic == Topic::SponsorRecipient) {
    // Any seat but its own.
    const auto others = static_cast<std::uint32_t>(view.playerCount() - 1);
    const std::uint32_t seat = draw(1, others);
    return toDecimal(seat >= view.number() ? seat + 1 : seat);
  }
  return toDecimal(draw(question.minimum, question.maximum));
}

std::string PlainStrategy::answer(const Question& question, const TraderView& view) {
  const PlainPlan plan = plainPlan(view);
  const auto within = [&question](std::uint32_t value) {
    return toDecimal(std::clamp(value, question.minimum, question.maximum));
  };
  switch (question.topic) {
    case Topic::Menu:
      return within(plan.move);
    case Topic::BuyKind:
      return within(listPosition(view.offer(), plan.kind));
    case Topic::SellKind:
      return within(listPosition(view.holdings(), plan.kind));
    case Topic::BuyCount:
    case Topic::SellCount:
      return within(plan.count);
    case Topic::RepayAmount:
      return within(plan.amount);
    default:
      return within(question.minimum);
  }
}

}  // namespace rerizev::bench
