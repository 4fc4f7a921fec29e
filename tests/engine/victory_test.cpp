/*
 * Tests the end of a game. findWinner picks the player who has reached the winning sum with no
 * debt. showVictory prints the final standings, the winner and the sponsors, then waits for a line
 * that ends the game. askToContinue reads one answer that decides whether play goes on. Screens
 * are compared with text built by victoryScreen, and input comes from ScriptedConsole, so running
 * out of lines surfaces as EndOfInput.
 */
#include "engine/victory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/game.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using testing::kPromptToContinue;
using testing::kStandingsTop;
using testing::ScriptedConsole;
using testing::setAccount;
using testing::victoryScreen;

TEST(FindWinner, FirstSeatWithTheSumAndNoDebtWins) {
  struct Case {
    std::uint32_t money1, debt1, money2, debt2;
    int winner;  // seat from 1; 0 for nobody
  };
  // With two players and default settings the winning sum is 1000. Money equal to it counts, any
  // debt rules a seat out, and when both qualify the lower seat wins.
  const Case cases[] = {
      {1000, 0, 0, 0, 1},     // exactly the winning sum
      {1000, 0, 2000, 0, 1},  // both have won: the lower seat
      {1500, 1, 1000, 0, 2},  // one euro of debt keeps seat 1 out
      {999, 0, 1500, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money1 << "/" << c.debt1 << " and " << c.money2
                                      << "/" << c.debt2);
    Game game = gameWith({"Aino", "Bert"});
    setAccount(game.players[0], c.money1, c.debt1);
    setAccount(game.players[1], c.money2, c.debt2);

    Player* winner = findWinner(game);

    if (c.winner == 0) {
      EXPECT_EQ(winner, nullptr);
    } else {
      EXPECT_EQ(winner, &game.players[c.winner - 1]);
    }
  }
}

// Four players; Aino has the winning sum and received gifts from the given
// seats in this order.
std::string victoryScreenFor(const std::vector<std::uint32_t>& givers) {
  Game game = gameWith({"Aino", "Bert", "Cecilia", "Daavid"});
  // Each gift is 5 e. Money is set to 1000 after the gifts, so Aino's standings row does not
  // depend on them.
  for (std::uint32_t giver : givers) game.players[0].receiveSponsorship(5, giver);
  game.players[0].setMoney(1000);
  // The L line ends the victory wait so the screen can be captured.
  ScriptedConsole scripted("L\n");
  showVictory(game, game.players[0], scripted.console());
  return scripted.output();
}

std::string victoryScreenWith(const std::string& sponsorBlock) {
  return victoryScreen(
      kStandingsTop +
          "    1. Aino                1000     0        0          1000\n"
          "    2. Bert                50       0        0          50\n"
          "    3. Cecilia             50       0        0          50\n"
          "    4. Daavid              50       0        0          50\n",
      "1. Aino", sponsorBlock);
}

TEST(VictoryScreen, WithoutSponsorsOneEmptyLineComesBeforeTheSecondRule) {
  EXPECT_EQ(victoryScreenFor({}), victoryScreenWith(""));
}

TEST(VictoryScreen, NamesTheSponsorsInSeatOrderAsOneSentence) {
  struct Case {
    std::vector<std::uint32_t> givers;
    std::string names;
  };
  // Repeated givers are named once, in seat order, joined with commas and with ja before the last.
  // A single sponsor is written without the closing period and space.
  const Case cases[] = {
      {{3}, "Cecilia"},
      {{3, 2, 3}, "Bert ja Cecilia. "},
      {{4, 2, 3, 2}, "Bert, Cecilia ja Daavid. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    EXPECT_EQ(victoryScreenFor(c.givers),
              victoryScreenWith(cp850("Tilanteesta riemuitsevat myös sponsorit: \n") +
                                c.names + "\n"));
  }
}

TEST(VictoryWait, EndsOnlyOnALineBeginningWithL) {
  Game game = gameWith({"Aino"}, GameSettings{1000, 1000});
  // The blank line, the line with a leading space and xyz do not end the wait. lopeta does,
  // because it starts with l and a lowercase l counts, so the next line left to read is after. The
  // prompt is the last text written.
  ScriptedConsole scripted("\n L\nxyz\nlopeta\nafter\n");

  showVictory(game, game.players[0], scripted.console());

  const std::string output = scripted.output();
  const std::string last = "Kirjoita L lopettaaksesi pelin. \n";
  ASSERT_GE(output.size(), last.size());
  EXPECT_EQ(output.substr(output.size() - last.size()), last);
  EXPECT_EQ(scripted.console().readLine(), "after");
}

TEST(VictoryWait, IgnoresEmptyLinesAndALeadingSpaceUntilInputEnds) {
  Game game = gameWith({"Aino"}, GameSettings{1000, 1000});
  ScriptedConsole scripted("\n L\n\n");

  // No line ends the wait before the input runs out, so showVictory throws EndOfInput instead of
  // returning.
  EXPECT_THROW(showVictory(game, game.players[0], scripted.console()), EndOfInput);
}

TEST(PromptToContinue, OnlyALoneLStops) {
  struct Case {
    const char* line;
    bool goesOn;
  };
  // Surrounding spaces, tabs and a trailing carriage return are ignored and case does not matter,
  // but the answer must be a lone L. An empty line goes on, and so does lopeta here, though lopeta
  // ends the victory wait.
  const Case cases[] = {
      {"L", false},   {" l ", false},  {"\tl\t", false}, {"l\r", false},
      {"", true},     {" ", true},     {"Lopeta", true}, {"lopeta", true},
      {"x", true},    {"L L", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.line << '"');
    ScriptedConsole scripted(std::string(c.line) + "\nnext\n");

    EXPECT_EQ(askToContinue(scripted.console()), c.goesOn);

    EXPECT_EQ(scripted.output(), kPromptToContinue);
    // Each call reads exactly one line and leaves the next one in place.
    EXPECT_EQ(scripted.console().readLine(), "next");
  }
}

}  // namespace
}  // namespace rerizev
