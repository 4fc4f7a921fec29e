#include "traders/computer_traders.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "console/cp850.hpp"
#include "console/text.hpp"
#include "traders/speculator.hpp"
#include "traders/view.hpp"

namespace rerizev {
namespace {

// Distinct from each other and at most 20 bytes, in code page 850 and in
// UTF-8 alike.
constexpr std::array<std::string_view, kMostComputerTraders> kNames = {
    "Onni Ostaja",           "Maija Myyjä"_cp850,  "Kalle Kauppias",
    "Sanna Säästäjä"_cp850,  "Pekka Pörssi"_cp850, "Tiina Tukku",
    "Ville Välittäjä"_cp850, "Aino Arvopaperi",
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

std::string_view computerTraderName(std::size_t seat) { return kNames[seat - 1]; }

ComputerTraders::ComputerTraders(const Game& game,
                                 std::vector<std::unique_ptr<Strategy>> strategies)
    : game_(game), strategies_(std::move(strategies)) {
  strategies_.resize(std::min(strategies_.size(), kMostComputerTraders));
}

// The people are the players registered after the computers: counted by
// registration number, so that a computer leaving the game does not hide them.
bool ComputerTraders::anyPeople() const {
  return std::any_of(game_.players.begin(), game_.players.end(),
                     [this](const Player& player) { return player.id() > registered_; });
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
    return std::string(kNames[registered_ - 1]);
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
    return strategies_[trader - 1]->answer(question, TraderView(game_, *self));
  }
  // Refused: the answers from the smallest up, which reaches a valid one
  // (the menu's first entry always ends the turn).
  const std::uint32_t fallback = question.minimum + refusals_ - 1;
  return toDecimal(std::min(fallback, question.maximum));
}

std::vector<std::unique_ptr<Strategy>> computerTraders(std::size_t count) {
  std::vector<std::unique_ptr<Strategy>> traders;
  for (std::size_t i = 0; i < std::min(count, kMostComputerTraders); ++i) {
    traders.push_back(std::make_unique<Speculator>());
  }
  return traders;
}

}  // namespace rerizev
