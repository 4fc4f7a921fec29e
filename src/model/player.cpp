/*
 * Keeps a player's cash and bank debt in step and records the gifts received. Payments draw on
 * cash first and turn only the uncovered part into debt, while loans and repayments move both
 * balances. Gifts are stored as given. Printing merges them by giver and sorts them by seat,
 * rewarding merges them, and both rewrite the stored list. Givers are 1-based seat numbers into
 * the players vector the caller passes.
 */
#include "model/player.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "console/message.hpp"
#include "console/text.hpp"

namespace rerizev {
namespace {

std::string makeLabel(std::uint32_t number, const std::string& name) {
  return toDecimal(number) + ". " + name;
}

// The giver of a record, or nobody when the number names no seat.
const Player* giverOf(const Sponsorship& record, const std::vector<Player>& players) {
  // Seat k is entry k − 1, so seat 0 or a seat past the end gives nullptr.
  if (record.sponsor == 0 || record.sponsor > players.size()) return nullptr;
  return &players[record.sponsor - 1];
}

}  // namespace

// The label uses name_, already moved in, rather than the moved-from parameter; name_ is declared
// before label_, so it is ready.
Player::Player(std::string name, std::uint32_t number)
    : name_(std::move(name)), label_(makeLabel(number, name_)), number_(number), id_(number) {}

void Player::setNumber(std::uint32_t number) {
  number_ = number;
  label_ = makeLabel(number, name_);
}

void Player::addMoney(std::uint32_t amount) { money_ += amount; }

// Money 30 and amount 50 leave money 0 and add 20 to the debt.
void Player::pay(std::uint32_t amount) {
  if (money_ >= amount) {
    money_ -= amount;
  } else {
    debt_ += amount - money_;
    money_ = 0;
  }
}

void Player::borrow(std::uint32_t amount) {
  money_ += amount;
  debt_ += amount;
}

void Player::reduceDebt(std::uint32_t amount) {
  // Debt 20 and amount 50 leave debt 0 and add 30 to the money.
  if (amount > debt_) {
    money_ += amount - debt_;
    debt_ = 0;
  } else {
    debt_ -= amount;
  }
}

void Player::addInterest(std::uint32_t ratePercent) {
  // Debt 1000 at rate 10 becomes 1100.
  const double factor = 1.0 + static_cast<double>(ratePercent) / 100.0;
  const double grown = static_cast<double>(debt_) * factor;
  constexpr auto kLargest = std::numeric_limits<std::uint32_t>::max();
  debt_ = grown >= static_cast<double>(kLargest) ? kLargest
                                                 : static_cast<std::uint32_t>(grown);
}

void Player::payPerUnit(std::uint32_t amount, std::uint32_t units) {
  if (amount == 0 || units == 0) return;
  // Money 25, amount 10 and units 4 give two payments in full, leaving 5; the shortfall is then 2
  // × 10 − 5 = 15, the debt four pay calls would leave.
  const std::uint32_t paidInFull = std::min(units, money_ / amount);
  money_ -= paidInFull * amount;
  if (paidInFull == units) return;
  // The first payment the money cannot cover takes what is left of it; that
  // one and every later payment add to the debt, which wraps in 32 bits as
  // each addition would.
  const std::uint64_t shortfall = std::uint64_t{units - paidInFull} * amount - money_;
  debt_ += static_cast<std::uint32_t>(shortfall);
  money_ = 0;
}

std::int32_t Player::netWorth(std::uint32_t holdingsValue) const {
  // Holdings 50, money 10 and debt 100 wrap to a large unsigned value that reads as −40.
  return static_cast<std::int32_t>(holdingsValue + money_ - debt_);
}

bool Player::hasWon(std::uint32_t winningSum) const {
  return money_ >= winningSum && debt_ == 0;
}

void Player::receiveSponsorship(std::uint32_t amount, std::uint32_t giver) {
  sponsors_.push_back({amount, giver});
  money_ += amount;
}

void Player::mergeSponsors() {
  std::vector<Sponsorship> merged;
  for (const Sponsorship& record : sponsors_) {
    // Gifts from seats 2, 1 and 2 become a record for seat 2 with both amounts summed, followed by
    // one for seat 1.
    auto first = std::find_if(merged.begin(), merged.end(), [&](const Sponsorship& kept) {
      return kept.sponsor == record.sponsor;
    });
    if (first == merged.end()) {
      merged.push_back(record);
    } else {
      first->amount += record.amount;
    }
  }
  sponsors_ = std::move(merged);
}

void Player::sortSponsors() {
  std::stable_sort(
      sponsors_.begin(), sponsors_.end(),
      [](const Sponsorship& a, const Sponsorship& b) { return a.sponsor < b.sponsor; });
}

void Player::printSponsorList(Output& out, const std::vector<Player>& players) {
  mergeSponsors();
  sortSponsors();
  for (const Sponsorship& record : sponsors_) {
    if (const Player* giver = giverOf(record, players)) {
      say(out, "    %1$s (%2$u e)\n"_msg, giver->label(), record.amount);
    }
  }
}

void Player::printSponsorNames(Output& out, const std::vector<Player>& players) {
  mergeSponsors();
  sortSponsors();
  std::vector<const Player*> givers;
  for (const Sponsorship& record : sponsors_) {
    if (const Player* giver = giverOf(record, players)) givers.push_back(giver);
  }
  // The names joined two at a time, as a language joins a list: "A, B" on
  // and "A ja B. " for the last, so that each language has its own words
  // and stops.
  if (givers.empty()) return;
  // Givers A, B and C give "A, B" and then "A, B ja C. ". A single giver prints only the name,
  // without the stop.
  std::string list = givers.front()->name();
  for (std::size_t i = 1; i < givers.size(); ++i) {
    list = i + 1 < givers.size()
               ? phrase(out.language(), "%1$s, %2$s"_msg, list, givers[i]->name())
               : phrase(out.language(), "%1$s ja %2$s. "_msg, list, givers[i]->name());
  }
  out << list;
}

void Player::rewardSponsors(std::uint32_t amount, std::vector<Player>& players) {
  // Merged first, so each giver is paid once.
  mergeSponsors();
  for (const Sponsorship& record : sponsors_) {
    if (record.sponsor != 0 && record.sponsor <= players.size()) {
      players[record.sponsor - 1].addMoney(amount);
    }
  }
}

void Player::forgetSponsor(std::uint32_t seat) {
  std::erase_if(sponsors_,
                [seat](const Sponsorship& record) { return record.sponsor == seat; });
  // When seat 2 leaves, its records are dropped and seats 3 and 4 become 2 and 3, matching the
  // players' new numbers.
  for (Sponsorship& record : sponsors_) {
    if (record.sponsor > seat) --record.sponsor;
  }
}

}  // namespace rerizev
