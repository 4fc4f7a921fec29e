#include "traders/computer_traders.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/message.hpp"
#include "console/text.hpp"
#include "traders/speculator.hpp"
#include "traders/view.hpp"

namespace rerizev {
namespace {

// Names that say how each trades, in the game's language: distinct from
// each other and at most 20 bytes, in code page 850 and in UTF-8 alike.
constexpr std::array<Message, kMostComputerTraders> kNames = {
    "Onni Ostaja"_msg,     "Maija Myyjä"_msg,     "Kalle Kauppias"_msg,
    "Sanna Säästäjä"_msg,  "Pekka Pörssi"_msg,    "Tiina Tukku"_msg,
    "Ville Välittäjä"_msg, "Aino Arvopaperi"_msg,
};

constexpr std::uint32_t kMostMenusInTurn = 3;
// A game the traders play alone is stopped at the prompt to continue after
// this many rounds, as a person would stop it: with strategies that never
// win, a demonstration would otherwise run for ever. The computer traders'
// own games end long before (a few hundred rounds at most).
constexpr std::uint32_t kLongestGameAlone = 1000;

// The player registered as `id`, if still in the game.
const Player* playerWithId(const Game& game, std::uint32_t id) {
  const auto found =
      std::find_if(game.players.begin(), game.players.end(),
                   [id](const Player& player) { return player.id() == id; });
  return found == game.players.end() ? nullptr : &*found;
}

}  // namespace

std::string_view computerTraderName(std::size_t seat, const Language& language) {
  return translate(language, kNames[seat - 1]);
}

std::optional<Strength> strengthNamed(std::string_view name) {
  if (name == "easy") return Strength::Easy;
  if (name == "normal") return Strength::Normal;
  if (name == "hard") return Strength::Hard;
  return std::nullopt;
}

ComputerTraders::ComputerTraders(const Game& game,
                                 std::vector<std::unique_ptr<Strategy>> strategies,
                                 const Language& language)
    : game_(game), strategies_(std::move(strategies)), language_(language) {
  strategies_.resize(std::min(strategies_.size(), kMostComputerTraders));
}

// The people are the players registered after the computers: counted by
// registration number, so that a computer leaving the game does not hide
// them. Once a person has sat at the table it stays theirs: a person
// removed from the game still holds the keyboard and may watch the traders
// play on or end the game.
bool ComputerTraders::anyPeople() {
  peopleSeated_ =
      peopleSeated_ ||
      std::any_of(game_.players.begin(), game_.players.end(),
                  [this](const Player& player) { return player.id() > registered_; });
  return peopleSeated_;
}

std::optional<std::string> ComputerTraders::answer(const Question& question) {
  if (last_ == question) {
    ++refusals_;
  } else {
    last_ = question;
    refusals_ = 0;
  }
  if (question.topic == Topic::Menu) {
    menusInTurn_ = question.turnOf == menuTurn_ ? menusInTurn_ + 1 : 1;
    menuTurn_ = question.turnOf;
  } else if (!question.turnOf) {
    menuTurn_.reset();
  }
  if (question.turnOf && *question.turnOf <= strategies_.size() &&
      question.topic != Topic::Pause) {
    return answerForTrader(question, *question.turnOf);
  }
  return answerForTable(question);
}

std::optional<std::string> ComputerTraders::answerForTable(const Question& question) {
  if (question.topic == Topic::PlayerName && registered_ < strategies_.size()) {
    ++registered_;
    return std::string(computerTraderName(registered_, language_));
  }
  if (anyPeople() || registered_ == 0) return std::nullopt;
  // Nobody else at the table: the defaults, and on at every prompt; the
  // letters are those of the game's language.
  const std::string no(1, question.letters.no);
  const std::string quit(1, question.letters.quit);
  switch (question.topic) {
    case Topic::OwnCatalogue:
    case Topic::OwnSettings:
      return no;
    case Topic::VictoryWait:
      return quit;
    case Topic::Continue:
      return game_.round > kLongestGameAlone ? quit : "";
    case Topic::Pause:
      return "";
    default:
      return std::nullopt;
  }
}

std::string ComputerTraders::answerForTrader(const Question& question,
                                             std::uint32_t trader) {
  // A strategy that keeps choosing actions that show the menu again (the
  // instructions, or one the game refuses) is sent to the newspaper, which
  // always ends the turn.
  if (question.topic == Topic::Menu && menusInTurn_ > kMostMenusInTurn) return "1";
  const Player* self = playerWithId(game_, trader);
  if (refusals_ == 0 && self != nullptr) {
    const bool buying = question.topic == Topic::BuyKind || question.topic == Topic::BuyCount;
    const TraderView view(game_, *self,
                          buying ? TraderView::BuyList::Shown : TraderView::BuyList::Hidden);
    return strategies_[trader - 1]->answer(question, view);
  }
  // Refused: the answers from the smallest up, which reaches a valid one
  // (the menu's first entry always ends the turn).
  const std::uint32_t fallback = question.minimum + refusals_ - 1;
  return toDecimal(std::min(fallback, question.maximum));
}

std::vector<std::unique_ptr<Strategy>> computerTraders(std::size_t count,
                                                       Strength strength) {
  const std::vector<Strength> strengths(std::min(count, kMostComputerTraders), strength);
  return computerTraders(strengths);
}

std::vector<std::unique_ptr<Strategy>> computerTraders(std::span<const Strength> strengths) {
  std::vector<std::unique_ptr<Strategy>> traders;
  for (const Strength strength : strengths.first(std::min(strengths.size(), kMostComputerTraders))) {
    traders.push_back(std::make_unique<Speculator>(strength));
  }
  return traders;
}

}  // namespace rerizev
