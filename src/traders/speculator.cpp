#include "traders/speculator.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rerizev {
namespace {

// About what gifts and sponsor rewards bring a player in one round.
constexpr std::uint64_t kIncomePerRound = 2;
// A sponsor reward pays every sponsor the same whatever it gave, so the
// smallest gift makes one.
constexpr std::uint32_t kSponsorGift = 1;

// It never borrows: interest compounds every round, while prices move only
// when somebody reads the newspaper and mostly by a few euros; borrowing to
// buy lost more games than it won.

// The sale of as many units of an owned kind as one turn allows.
struct Sale {
  TurnPlan plan;
  std::uint64_t proceeds;
  double position;
};

std::vector<Sale> possibleSales(const TraderView& view) {
  std::vector<Sale> sales;
  for (const KindCount& owned : view.holdings()) {
    const TraderView::MarketRow row = view.kind(owned.kind);
    const std::uint32_t count = std::min(owned.count, view.maxSell());
    sales.push_back({.plan = {.move = Move::Sell, .kind = owned.kind, .count = count},
                     .proceeds = std::uint64_t{count} * row.price,
                     .position = rangePosition(row)});
  }
  return sales;
}

// The money and every unit owned at today's prices.
std::uint64_t worth(const TraderView& view) {
  std::uint64_t total = view.money();
  for (const KindCount& owned : view.holdings()) {
    total += std::uint64_t{owned.count} * view.kind(owned.kind).price;
  }
  return total;
}

// The sale that brings the most money, if any.
std::optional<TurnPlan> largestSale(const std::vector<Sale>& sales) {
  const auto best = std::max_element(
      sales.begin(), sales.end(),
      [](const Sale& a, const Sale& b) { return a.proceeds < b.proceeds; });
  if (best == sales.end() || best->proceeds == 0) return std::nullopt;
  return best->plan;
}

// A debt blocks victory and grows every round, so money goes to it first.
std::optional<TurnPlan> repay(const TraderView& view) {
  if (view.debt() == 0 || view.money() == 0) return std::nullopt;
  return TurnPlan{.move = Move::Repay, .amount = std::min(view.debt(), view.money())};
}

// In debt without money: holdings are sold to pay it, the largest sale
// first, before interest makes it larger.
std::optional<TurnPlan> raiseMoneyForDebt(const TraderView& view,
                                          const std::vector<Sale>& sales) {
  if (view.debt() == 0 || view.money() > 0) return std::nullopt;
  return largestSale(sales);
}

// Once the money and what it can sell reach the winning sum, it sells, the
// largest sale first: waiting only gives the prices time to fall.
std::optional<TurnPlan> cashIn(const TraderView& view, const std::vector<Sale>& sales) {
  if (view.debt() > 0) return std::nullopt;
  std::uint64_t reachable = view.money();
  for (const Sale& sale : sales) reachable += sale.proceeds;
  if (reachable < view.winningSum()) return std::nullopt;
  return largestSale(sales);
}

// Every sponsor reward pays each sponsor of every player, so being the
// sponsor of each other player is worth far more than the gift, and the
// sooner the more rewards; but never a gift that carries a player to the
// winning sum.
std::optional<TurnPlan> sponsor(const TraderView& view,
                                const std::vector<std::string>& sponsored) {
  if (view.money() < kSponsorGift || view.debt() > 0) return std::nullopt;
  for (std::uint32_t seat = 1; seat <= view.playerCount(); ++seat) {
    if (seat == view.number()) continue;
    const TraderView::Standing other = view.standing(seat);
    if (std::find(sponsored.begin(), sponsored.end(), other.name) != sponsored.end()) {
      continue;
    }
    if (std::uint64_t{other.money} + kSponsorGift >= view.winningSum()) continue;
    return TurnPlan{.move = Move::Sponsor, .amount = kSponsorGift, .recipient = seat};
  }
  return std::nullopt;
}

// A kind that has risen past the selling point is sold, the largest sale
// first.
std::optional<TurnPlan> takeProfit(const std::vector<Sale>& sales,
                                   const Speculator::Style& style) {
  std::vector<Sale> high;
  std::copy_if(sales.begin(), sales.end(), std::back_inserter(high),
               [&style](const Sale& sale) { return sale.position >= style.sellAt; });
  return largestSale(high);
}

// Money is what runs short, so it goes where each euro is expected to grow
// most: the kind low in its range with the largest rise, relative to its
// price, up to where it would be sold; as many units as the money and the
// limits allow. At the menu the buy list is not on the screen yet, so the
// choice to buy is made from what the screens have shown: the market
// table's units less its own, which the list may turn out to lack, save
// the kinds a list has lacked since the market last changed.
std::optional<TurnPlan> buy(const TraderView& view, const Speculator::Style& style,
                            const std::vector<std::uint32_t>& lacking = {}) {
  const std::optional<std::vector<KindCount>> list = view.offer();
  std::optional<TurnPlan> best;
  double bestReturn = 0.0;
  for (const KindCount& offered : list.value_or(view.offerEstimate())) {
    if (!list && std::find(lacking.begin(), lacking.end(), offered.kind) != lacking.end()) {
      continue;
    }
    const TraderView::MarketRow row = view.kind(offered.kind);
    if (row.price == 0 || rangePosition(row) > style.buyBelow) continue;
    const std::uint32_t count =
        std::min({offered.count, view.maxBuy(), view.money() / row.price});
    const double target = row.floor + style.sellAt * (row.ceiling - row.floor);
    const double expectedReturn = (target - row.price) / row.price;
    if (count > 0 && expectedReturn > bestReturn) {
      bestReturn = expectedReturn;
      best = TurnPlan{.move = Move::Buy, .kind = offered.kind, .count = count};
    }
  }
  return best;
}

// True when every other player at the table has been seen waiting.
bool amongWaiters(const TraderView& view, const Speculator::Memory& memory) {
  for (std::uint32_t seat = 1; seat <= view.playerCount(); ++seat) {
    if (seat == view.number()) continue;
    const std::string_view name = view.standing(seat).name;
    if (std::find(memory.waiters.begin(), memory.waiters.end(), name) ==
        memory.waiters.end()) {
      return false;
    }
  }
  return true;
}

// True when it leaves the newspaper to the others this turn: somebody has
// just read it, so the others may read on; or the others are trading, so
// they read it once they have nothing else to do, unless they have not for
// a few turns. Not while the others wait too: then somebody must read it.
bool leavesTheNewspaper(const TraderView& view, const Speculator::Memory& memory,
                        const Speculator::Style& style) {
  const bool longWait = !style.waitsLongOnlyAmongWaiters || amongWaiters(view, memory);
  const std::uint32_t patience = longWait ? style.patience : style.patienceOtherwise;
  const bool outwaits = style.outwaits && longWait;
  if (patience == 0) return false;
  if (memory.newsSinceLastTurn) return true;
  return (!memory.othersWaiting || outwaits) && memory.turnsWithoutNews < patience;
}

// Whoever moves right after a newspaper is first to buy what it brought
// and to sell what it raised; so while it leaves the newspaper to the
// others, it waits, with the smallest gift to the poorest other player. Not
// to a player in debt, who would only pay it back to the bank instead of
// reading on.
std::optional<TurnPlan> wait(const TraderView& view, const Speculator::Memory& memory,
                             const Speculator::Style& style) {
  if (!leavesTheNewspaper(view, memory, style) || view.money() < kSponsorGift ||
      view.debt() > 0) {
    return std::nullopt;
  }
  std::optional<TurnPlan> best;
  std::uint32_t poorest = 0;
  for (std::uint32_t seat = 1; seat <= view.playerCount(); ++seat) {
    if (seat == view.number()) continue;
    const TraderView::Standing other = view.standing(seat);
    if (other.debt > 0) continue;
    if (std::uint64_t{other.money} + kSponsorGift >= view.winningSum()) continue;
    if (!best || other.money < poorest) {
      poorest = other.money;
      best = TurnPlan{.move = Move::Sponsor, .amount = kSponsorGift, .recipient = seat};
    }
  }
  return best;
}

// True when the debt is larger than everything it has and the interest on
// the part it cannot pay grows faster than gifts and sponsor rewards bring
// money in: repaying can no longer catch up with it.
bool outrunsRepaying(const TraderView& view) {
  const std::uint64_t has = worth(view);
  if (view.debt() <= has) return false;
  const std::uint64_t unpaid = view.debt() - has;
  return unpaid * view.interestRate() >= kIncomePerRound * 100;
}

// A debt that outruns repaying: its only way out is a rise, so what has
// risen is sold and what money comes in buys units that may rise; only
// when there is nothing to buy does it go to the debt.
TurnPlan beyondRepair(const TraderView& view, const std::vector<Sale>& sales,
                      const Speculator::Style& style) {
  if (auto plan = takeProfit(sales, style)) return *plan;
  if (auto plan = buy(view, style)) return *plan;
  if (auto plan = repay(view)) return *plan;
  return TurnPlan{};
}

TurnPlan decide(const TraderView& view, const Speculator::Memory& memory,
                const Speculator::Style& style) {
  const std::vector<Sale> sales = possibleSales(view);
  if (outrunsRepaying(view)) return beyondRepair(view, sales, style);
  if (auto plan = repay(view)) return *plan;
  if (auto plan = raiseMoneyForDebt(view, sales)) return *plan;
  if (style.cashesIn) {
    if (auto plan = cashIn(view, sales)) return *plan;
  }
  if (style.sponsors) {
    if (auto plan = sponsor(view, memory.sponsored)) return *plan;
  }
  if (auto plan = takeProfit(sales, style)) return *plan;
  if (auto plan = buy(view, style, memory.lacking)) return *plan;
  if (auto plan = wait(view, memory, style)) return *plan;
  // Only the newspaper moves prices.
  return TurnPlan{};
}

// Once it has chosen to buy, the buy list is on the screen and a kind must
// be taken from it: the best of the list, or, when the list lacks every kind
// it would buy, one unit of the cheapest kind, which costs least should its
// price fall.
TurnPlan buyFromTheList(const TraderView& view, const Speculator::Style& style) {
  if (auto plan = buy(view, style)) return *plan;
  std::optional<TurnPlan> least;
  std::uint32_t cheapest = 0;
  for (const KindCount& offered : view.offer().value_or(std::vector<KindCount>{})) {
    const std::uint32_t price = view.kind(offered.kind).price;
    if (!least || price < cheapest) {
      cheapest = price;
      least = TurnPlan{.move = Move::Buy, .kind = offered.kind, .count = 1};
    }
  }
  return least.value_or(TurnPlan{.move = Move::Buy, .count = 1});
}

// What the market table and the settings show; only a newspaper changes it.
std::vector<std::uint32_t> marketShown(const TraderView& view) {
  std::vector<std::uint32_t> shown = {view.winningSum(), view.interestRate(),
                                      view.maxBuy(),     view.maxSell(),
                                      view.maxLoan(),    view.kindCount()};
  for (std::uint32_t kind = 0; kind < view.kindCount(); ++kind) {
    const TraderView::MarketRow row = view.kind(kind);
    shown.insert(shown.end(), {row.units, row.price});
  }
  return shown;
}

// The units of the kind it owns, as its sell list shows them.
std::uint32_t ownedCount(const TraderView& view, std::uint32_t kind) {
  for (const KindCount& owned : view.holdings()) {
    if (owned.kind == kind) return owned.count;
  }
  return 0;
}

// The other players' rows of the standings.
std::vector<Speculator::OtherPlayer> othersShown(const TraderView& view) {
  std::vector<Speculator::OtherPlayer> others;
  for (std::uint32_t seat = 1; seat <= view.playerCount(); ++seat) {
    if (seat == view.number()) continue;
    const TraderView::Standing row = view.standing(seat);
    others.push_back({.name = std::string(row.name),
                      .money = row.money,
                      .debt = row.debt,
                      .units = row.units});
  }
  return others;
}

// The other players who have, since `before`, only given the smallest gift,
// as a waiting trader does: their money is that much less and nothing else
// of their row has changed.
std::vector<std::string> whoWaited(const std::vector<Speculator::OtherPlayer>& before,
                                   const std::vector<Speculator::OtherPlayer>& now) {
  std::vector<std::string> waited;
  for (const Speculator::OtherPlayer& other : now) {
    for (const Speculator::OtherPlayer& was : before) {
      if (other.name == was.name && other.units == was.units && other.debt == was.debt &&
          std::uint64_t{other.money} + kSponsorGift == was.money) {
        waited.push_back(other.name);
      }
    }
  }
  return waited;
}

}  // namespace

// The gift's last question: from now on that player has this sponsor, and
// the gift is in its money.
void Speculator::rememberGift(const TurnPlan& plan, const TraderView& view) {
  const std::string_view name = view.standing(plan.recipient).name;
  for (OtherPlayer& other : memory_.others) {
    if (other.name == name) other.money += plan.amount;
  }
  if (std::find(memory_.sponsored.begin(), memory_.sponsored.end(), name) ==
      memory_.sponsored.end()) {
    memory_.sponsored.emplace_back(name);
  }
}

Speculator::Style Speculator::styleOf(Strength strength) {
  switch (strength) {
    case Strength::Easy:
      // A beginner's trader: buys anything below the middle of its range,
      // holds it until it is well up, never sponsors, never waits for the
      // others to read the newspaper, and does not cash in at the end.
      return {.sellAt = 0.7, .buyBelow = 0.5, .sponsors = false, .patience = 0,
              .cashesIn = false, .outwaits = false, .waitsLongOnlyAmongWaiters = false,
              .patienceOtherwise = 0};
    case Strength::Normal:
      break;
    case Strength::Hard:
      // Waits longer, and goes on waiting when the others wait too, so that
      // they read the newspaper and it moves first on what it brings.
      return {.sellAt = 0.35, .buyBelow = 0.3, .sponsors = true, .patience = 8,
              .cashesIn = true, .outwaits = true, .waitsLongOnlyAmongWaiters = true,
              .patienceOtherwise = 4};
  }
  return {.sellAt = 0.35, .buyBelow = 0.3, .sponsors = true, .patience = 4,
          .cashesIn = true, .outwaits = false, .waitsLongOnlyAmongWaiters = false,
          .patienceOtherwise = 4};
}

// The kinds it would have bought that the list shown lacks: the other
// players hold all their units. Remembered until the market changes.
void Speculator::rememberWhatTheListLacks(const TraderView& view) {
  const std::vector<KindCount> list = view.offer().value_or(std::vector<KindCount>{});
  for (const KindCount& kind : view.offerEstimate()) {
    const bool listed = std::any_of(list.begin(), list.end(), [&kind](const KindCount& in) {
      return in.kind == kind.kind;
    });
    if (!listed) memory_.lacking.push_back(kind.kind);
  }
}

std::string Speculator::answer(const Question& question, const TraderView& view) {
  // The menu straight after choosing to buy: in the same round the buy was
  // refused, as the market had nothing it could afford; in a later one the
  // list held one unit of one kind, bought without a question.
  const bool boughtUnasked = question.topic == Topic::Menu &&
                             lastTopic_ == Topic::Menu && lastPlan_.move == Move::Buy;
  const bool refused = boughtUnasked && view.round() == lastRound_;
  const bool firstBuyQuestion =
      (question.topic == Topic::BuyKind || question.topic == Topic::BuyCount) &&
      lastTopic_ == Topic::Menu;
  lastTopic_ = question.topic;
  lastRound_ = view.round();
  if (firstBuyQuestion) rememberWhatTheListLacks(view);
  if (refused) {
    for (const KindCount& kind : view.offerEstimate()) memory_.lacking.push_back(kind.kind);
  } else if (question.topic == Topic::Menu) {
    if (boughtUnasked) {
      for (const KindCount& kind : estimateAtMenu_) {
        if (ownedCount(view, kind.kind) == kind.count) memory_.lacking.push_back(kind.kind);
      }
    }
    // A turn begins: has anybody read the newspaper since the last one?
    std::vector<std::uint32_t> shown = marketShown(view);
    memory_.newsSinceLastTurn =
        !memory_.lastMarket.empty() && shown != memory_.lastMarket;
    if (memory_.newsSinceLastTurn) memory_.lacking.clear();
    memory_.lastMarket = std::move(shown);
    memory_.turnsWithoutNews =
        memory_.newsSinceLastTurn ? 0 : memory_.turnsWithoutNews + 1;
    // And have the others waited since, as it may have?
    std::vector<OtherPlayer> others = othersShown(view);
    const std::vector<std::string> waited = whoWaited(memory_.others, others);
    memory_.othersWaiting = !waited.empty();
    for (const std::string& name : waited) {
      if (std::find(memory_.waiters.begin(), memory_.waiters.end(), name) ==
          memory_.waiters.end()) {
        memory_.waiters.push_back(name);
      }
    }
    memory_.others = std::move(others);
  }
  // Nothing changes between the menu and the questions of the chosen
  // action, and the memory changes only as a turn begins, so deciding again
  // for each of them gives the same plan.
  const bool buying = question.topic == Topic::BuyKind || question.topic == Topic::BuyCount;
  const TurnPlan plan = buying ? buyFromTheList(view, style_) : decide(view, memory_, style_);
  if (question.topic == Topic::SponsorAmount && plan.move == Move::Sponsor) {
    rememberGift(plan, view);
  }
  lastPlan_ = plan;
  if (question.topic == Topic::Menu && plan.move == Move::Buy) {
    // What it owns of each kind it may find in the list.
    estimateAtMenu_.clear();
    for (const KindCount& kind : view.offerEstimate()) {
      estimateAtMenu_.push_back({kind.kind, ownedCount(view, kind.kind)});
    }
  }
  return answerFromPlan(plan, question, view);
}

}  // namespace rerizev
