/*
 * Runs one game over a console, from the welcome to the end. playGame sets the language, prints
 * the welcome and builds the computer traders. When there are any, it wraps them so that the
 * observer sees each answer and installs them as the console's answer source for the whole game.
 * It then runs the registration, catalogue and settings dialogues and calls playTurn until it
 * returns false. runGame turns an EndOfInput thrown anywhere in this into a newline, then flushes
 * and returns 0.
 */
#include "setup/run_game.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/message.hpp"
#include "console/text.hpp"
#include "engine/play_turn.hpp"
#include "setup/catalogue.hpp"
#include "setup/registration.hpp"
#include "setup/settings.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev {
namespace {

constexpr std::string_view kSeparator =
    "-------------------------------------------------------------------------------\n";

void printWelcome(Output& out) {
  out << "             Vaskelan Rerizev      v.1.0    \n"_msg << ruleFor(out, kSeparator)
      << "Tervetuloa pelaamaan Vaskelan Rerizev -peliä. Pelissä on tarkoitus kerätä \n"
         "ensimmäisenä kokoon tarvittava rahasumma pelin voittoon. \n"
         "Tavoitteeseen pääset vain taidolla, tuurilla sekä lukemalla Vaskelalehteä!\n"
         "Kaikki vastaaminen tapahtuu syöttämällä näppäimistöllä lukuja ohjelmaan. \n"
         "Näpyteltyäsi luvun, paina enteriä vahvistaaksesi valintasi. \n"
         "Hyviä pelihetkiä!\n"_msg
      << ruleFor(out, kSeparator);
}

// Both early ends: a message and a pause before the program ends.
void endEarly(Console& console, const Message& message) {
  console.out() << message << '\n';
  console.pause();
}

// Lets the observer see each computer answer before the console echoes it.
class ObservedAnswers final : public AnswerSource {
 public:
  ObservedAnswers(AnswerSource& source, const ComputerAnswerObserver& observer)
      : source_(source), observer_(observer) {}

  std::optional<std::string> answer(const Question& question) override {
    std::optional<std::string> given = source_.answer(question);
    // The observer is called only when the source gave an answer and an observer is set.
    if (given && observer_) observer_(question, *given);
    return given;
  }

 private:
  AnswerSource& source_;
  // Refers to the observer in the options passed to playGame, which outlive this object.
  const ComputerAnswerObserver& observer_;
};

// Installs an answer source for the length of a game.
class AnswerSourceScope {
 public:
  AnswerSourceScope(Console& console, AnswerSource* source) : console_(console) {
    console_.setAnswerSource(source);
  }
  // Runs on every exit from playGame, including when EndOfInput unwinds it. The console is
  // therefore never left holding traders that are destroyed as playGame returns.
  ~AnswerSourceScope() { console_.setAnswerSource(nullptr); }
  AnswerSourceScope(const AnswerSourceScope&) = delete;
  AnswerSourceScope& operator=(const AnswerSourceScope&) = delete;

 private:
  Console& console_;
};

void playGame(Console& console, GameOptions& options) {
  console.out().setLanguage(*options.language);
  printWelcome(console.out());
  Game game;
  const bool withComputers = !options.computers.empty();
  // Always built, but installed below only when it has strategies; the strategies are moved out of
  // `options`.
  ComputerTraders computers(game, std::move(options.computers), *options.language);
  ObservedAnswers observed(computers, options.onComputerAnswer);
  const AnswerSourceScope answers(console, withComputers ? &observed : nullptr);
  const TurnObserver& afterEveryTurn = options.afterEveryTurn;
  // With no players or no kinds, the game ends with a message and a pause, before the settings are
  // asked.
  if (registerPlayers(game, console) == 0) {
    return endEarly(console, "Et antanut pelaajia ja peli lopetetaan."_msg);
  }
  console.out() << "Pelaajat annettu. \n"_msg;
  if (setUpCatalogue(game, console) == 0) {
    return endEarly(console, "Et antanut esineitä ja peli lopetetaan."_msg);
  }
  const GameSettings settings = askSettings(console);
  // The screen is cleared after the last setup answer and before the first turn.
  console.clearScreen();
  game.start(settings);
  while (playTurn(game, console)) {
    // Not called after the turn for which playTurn returns false.
    if (afterEveryTurn) afterEveryTurn(game);
  }
}

}  // namespace

int runGame(Console& console, GameOptions options) {
  try {
    playGame(console, options);
  } catch (const EndOfInput&) {
    console.out() << '\n';
  }
  console.out().flush();
  return 0;
}

}  // namespace rerizev
