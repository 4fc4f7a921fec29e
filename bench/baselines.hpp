// Opponents to measure the computer traders' strategy against. Neither
// reads the game's random generator: the random one draws from its own,
// seeded per game, so a game replays exactly from the game's seed and its.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "traders/strategy.hpp"

namespace rerizev::bench {

// Answers each question of its own turn uniformly at random among the
// answers that act: the menu's entries that do something now (instructions,
// which only show the menu again, left out), any number in a question's
// range, any other player as a sponsor's recipient.
class RandomAnswers final : public Strategy {
 public:
  explicit RandomAnswers(std::uint64_t seed) : state_(seed) {}
  std::string answer(const Question& question, const TraderView& view) override;

 private:
  // A value from lo to hi inclusive, from the strategy's own generator.
  std::uint32_t draw(std::uint32_t lo, std::uint32_t hi);

  std::uint64_t state_;
};

// The plain trader: buys the kind priced lowest in its range with all its
// money, sells a kind once its price is above the middle of its range, reads
// the newspaper otherwise, never borrows. It buys only kinds at or below the
// middle of their range (what it would sell again at once is no purchase).
// At the menu it sees no buy list, so it counts on the market table's units
// less its own; should the list then lack every kind it would buy, it buys
// one unit of the cheapest kind listed, and buys nothing more until the
// market table changes. What it does with a debt a levy left is its habit:
class PlainStrategy final : public Strategy {
 public:
  enum class Debts {
    // Repays as soon as it has money (a player in debt can never win).
    RepaysWithMoney,
    // Never repays: trades on with the debt growing.
    NeverRepays,
    // Repays as soon as it can: with its money, or, with none, by selling
    // what brings the most, wherever its price stands.
    RepaysAtOnce,
  };

  explicit PlainStrategy(Debts debts = Debts::RepaysWithMoney) : debts_(debts) {}
  std::string answer(const Question& question, const TraderView& view) override;

 private:
  Debts debts_;
  // The market table when the buy list last lacked what it would buy.
  std::vector<std::uint32_t> lackedAt_;
};

}  // namespace rerizev::bench
