// The computer traders at the table: the answer source that sits them in the
// first seats. It registers them under their names, lets each one's strategy
// answer the questions of its own turn, and leaves every other question to
// the people, even once every person has been removed from the game; only
// when no person has registered at all does it answer them as a person
// who takes the defaults and goes on (for at most a thousand rounds).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.hpp"
#include "console/question.hpp"
#include "model/game.hpp"
#include "traders/strategy.hpp"

namespace rerizev {

inline constexpr std::size_t kMostComputerTraders = 8;

// The strength named "easy", "normal" or "hard", if it is one.
std::optional<Strength> strengthNamed(std::string_view name);

class ComputerTraders final : public AnswerSource {
 public:
  // One trader per strategy, in the first seats in order, at most
  // kMostComputerTraders of them, registered under their names in the
  // game's language.
  ComputerTraders(const Game& game, std::vector<std::unique_ptr<Strategy>> strategies,
                  const Language& language = kFinnish);

  std::optional<std::string> answer(const Question& question) override;

 private:
  bool anyPeople();
  std::optional<std::string> answerForTable(const Question& question);
  std::string answerForTrader(const Question& question, std::uint32_t trader);

  const Game& game_;
  std::vector<std::unique_ptr<Strategy>> strategies_;
  const Language& language_;
  std::size_t registered_ = 0;
  bool peopleSeated_ = false;
  // The question answered last and how often it has been asked again
  // straight after: an answer the game refused.
  std::optional<Question> last_;
  std::uint32_t refusals_ = 0;
  // Whose menu was shown last, and how often in a row within that turn.
  std::optional<std::uint32_t> menuTurn_;
  std::uint32_t menusInTurn_ = 0;
};

// `count` traders playing the computer traders' own strategy at `strength`.
std::vector<std::unique_ptr<Strategy>> computerTraders(
    std::size_t count, Strength strength = Strength::Normal);

// One trader for each strength given, in seat order.
std::vector<std::unique_ptr<Strategy>> computerTraders(std::span<const Strength> strengths);

// The name of the trader in seat `seat` (from 1) in the language, as typed
// at registration.
std::string_view computerTraderName(std::size_t seat, const Language& language = kFinnish);

}  // namespace rerizev
