/*
 * Finds the first player meeting the winning condition and shows the victory screen until a line
 * starting with the quit letter arrives. It also asks at each round's start whether to go on. The
 * two prompts read answers differently: the victory wait looks only at the first byte of each raw
 * line, while the continue prompt trims blanks and needs a lone letter.
 */
#include "engine/victory.hpp"

#include <algorithm>
#include <string>

#include "console/message.hpp"
#include "console/text.hpp"
#include "engine/tables.hpp"

namespace rerizev {
namespace {

constexpr std::string_view kVictoryRule =
    "----------------------------------------------------------------------------\n";

// Blanks are removed from both ends, but a line of one character is kept.
std::string trimKeepingOneCharacter(std::string line) {
  std::size_t first = 0;
  while (line.size() - first > 1 && isBlank(line[first])) ++first;
  line.erase(0, first);
  while (line.size() > 1 && isBlank(line.back())) line.pop_back();
  return line;
}

}  // namespace

Player* findWinner(Game& game) {
  auto winner = std::find_if(
      game.players.begin(), game.players.end(),
      [&game](const Player& player) { return player.hasWon(game.winningSum); });
  return winner == game.players.end() ? nullptr : &*winner;
}

void showVictory(Game& game, Player& winner, Console& console) {
  Output& out = console.out();
  console.clearScreen();
  out << '\n';
  printStandings(out, game);
  out << "\n\n\n"
      << ruleFor(out, kVictoryRule) << '\n';
  // The seat's number and the name apart, so that a language may name the
  // winner by name alone.
  say(out, "       Pelaaja %1$s. %2$s voitti!!!! \n\n"_msg, toDecimal(winner.number()),
      winner.name());
  if (winner.hasSponsors()) {
    out << "Tilanteesta riemuitsevat myös sponsorit: \n"_msg;
    winner.printSponsorNames(out, game.players);
    out << '\n';
  }
  out << ruleFor(out, kVictoryRule) << '\n' << "Kirjoita L lopettaaksesi pelin. \n"_msg;
  const Question wait{.topic = Topic::VictoryWait, .kind = AnswerKind::Line};
  // Lines that do not start with the quit letter are ignored silently; only the accepted line is
  // passed to took.
  for (;;) {
    const std::string line = console.answer(wait);
    if (!line.empty() && isLetter(line.front(), console.letters().quit)) {
      console.took(wait, line);
      return;
    }
  }
}

bool askToContinue(Console& console) {
  console.out() << "\nPaina mitä tahansa enteriä jatkaaksesi, tai kirjoita L "
                   "lopettaaksesi pelin. \n"_msg;
  const Question question{.topic = Topic::Continue, .kind = AnswerKind::Line};
  const std::string line = console.answer(question);
  console.took(question, line);
  const std::string answer = trimKeepingOneCharacter(line);
  // An empty line, a word that merely starts with L such as "Lopeta", and any other single letter
  // all continue the game.
  return answer.size() != 1 || !isLetter(answer.front(), console.letters().quit);
}

}  // namespace rerizev
