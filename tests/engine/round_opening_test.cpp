/*
 * Tests openRound, which prints the round's banner, charges interest from round 2 on and prints
 * the standings. It then either removes one over-indebted player or shows the market. Its result
 * tells the caller which happened: Opened, PlayerRemoved after a removal notice and pause, or
 * NoPlayersLeft. A repeated opening in the same round prints the tables again without charging
 * interest a second time. Interest is a truncated floating-point product that stops at the largest
 * 32-bit value, and a player is removed only when the debt is above one million.
 */
#include "engine/round_opening.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/string_io.hpp"
#include "model/game.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::banner;
using testing::gameWith;
using testing::kMarketTop;
using testing::kPause;
using testing::kStandingsTop;
using testing::owe;
using testing::removal;
using testing::ScriptedConsole;
using testing::setOwners;

// With default settings the rate is 10 %. This line appears in every round after the first,
// whether or not anyone owes.
const std::string kInterestAt10 = "Pelaajien velat kasvoivat korkoa 10 prosenttia.\n";

TEST(RoundOpening, FirstRoundShowsBannerTablesAndChargesNoInterest) {
  Game game = gameWith({"Aino"});
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Kampa", 1, 25, 3);
  // Borrowing 100 gives money 150 and worth 150 - 100 = 50. Round 1 leaves the debt at 100.
  game.players[0].borrow(100);
  ScriptedConsole scripted;

  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::Opened);

  // The two comb units form one market row with count 2, price 3 and range 1 - 25.
  EXPECT_EQ(scripted.output(),
            banner(1) + "\n" + kStandingsTop +
                "    1. Aino                150      100      0          50\n"
                "\n" +
                kMarketTop + "    Kampa                2              3         1 - 25\n\n");
  EXPECT_EQ(game.players[0].debt(), 100u);
}

TEST(RoundOpening, LaterRoundAnnouncesInterestEvenWhenNobodyOwes) {
  Game game = gameWith({"Aino"});
  game.round = 2;
  ScriptedConsole scripted;

  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::Opened);

  EXPECT_EQ(scripted.output(),
            banner(2) + kInterestAt10 + "\n" + kStandingsTop +
                "    1. Aino                50       0        0          50\n"
                "\n" +
                kMarketTop + "\n");
}

// On a terminal every opening starts on a cleared screen, the repeated one
// after a removal too, so that a round's tables never follow the last turn.
TEST(RoundOpening, ClearsTheScreenOfATerminalFirst) {
  // Output reports being a terminal, so the clear sequence is written. Input is not a terminal, so
  // the removal's pause takes its line from the StringSource.
  class ScreenOnly final : public Terminal {
   public:
    bool outputIsTerminal() override { return true; }
    bool inputIsTerminal() override { return false; }
    bool waitForKey() override { return false; }
  } terminal;
  Game game = gameWith({"Aino", "Eero"});
  game.round = 2;
  // This debt is over the million limit, so the first opening removes Eero and the second opens
  // normally.
  owe(game.players[1], 1000001);
  StringSource in("\n");  // the removal's pause
  StringOutput out;
  Console console(in, out, terminal);

  EXPECT_EQ(openRound(game, console), RoundOpening::PlayerRemoved);
  EXPECT_EQ(out.str().find("\x1b[H\x1b[2J\x1b[3J" + banner(2)), 0u);
  // The second opening's output must begin at this offset. Searching from it shows the clear
  // sequence comes first again, before the banner.
  const std::size_t repeated = out.str().size();
  EXPECT_EQ(openRound(game, console), RoundOpening::Opened);
  EXPECT_EQ(out.str().find("\x1b[H\x1b[2J\x1b[3J" + banner(2), repeated), repeated);
}

TEST(RoundOpening, InterestIsTheTruncatedDoubleProductShownInStandings) {
  GameSettings settings;
  settings.interestRate = 13;
  Game game = gameWith({"Aino"}, settings);
  owe(game.players[0], 100);
  game.round = 2;
  ScriptedConsole scripted;

  openRound(game, scripted.console());

  // A debt of 100 at 13 % becomes 112, not 113. The product 100 × 1.13 in double lands just under
  // 113 and is truncated, and the standings show the same 112.
  EXPECT_EQ(game.players[0].debt(), 112u);
  EXPECT_NE(scripted.output().find(
                "Pelaajien velat kasvoivat korkoa 13 prosenttia.\n\n" + kStandingsTop +
                "    1. Aino                0        112      0          -112\n"),
            std::string::npos)
      << scripted.output();
}

TEST(RoundOpening, EveryNewRoundChargesInterestAgain) {
  Game game = gameWith({"Aino"});
  owe(game.players[0], 1000);
  // Each round from 2 on multiplies the debt by 1.1: 1000, then 1100, then 1210. Round 1 charges
  // nothing and prints no interest line.
  const std::uint32_t expected[] = {1000, 1100, 1210};
  for (std::uint32_t round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    game.round = round;
    ScriptedConsole scripted;
    openRound(game, scripted.console());
    EXPECT_EQ(game.players[0].debt(), expected[round - 1]);
    EXPECT_EQ(scripted.output().find(kInterestAt10) != std::string::npos, round > 1);
  }
}

TEST(RoundOpening, DebtThatInterestWouldCarryPastTheLimitStaysAtTheLargestValue) {
  struct Case {
    std::uint32_t debt;
    std::uint32_t rate;
  };
  // Each product passes 4294967295. 4000000000 × 1.1 is 4.4e9, the maximum doubled is about 8.6e9,
  // and 2147483648 doubled is 4294967296, exactly one past the limit. All three leave the debt at
  // 4294967295.
  const Case cases[] = {{4000000000u, 10}, {4294967295u, 100}, {2147483648u, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.debt << " at " << c.rate << "%");
    GameSettings settings;
    settings.interestRate = c.rate;
    Game game = gameWith({"Aino", "Bert"}, settings);
    owe(game.players[1], c.debt);
    game.round = 2;
    // This line answers the pause after Bert's removal.
    ScriptedConsole scripted("\n");

    // The capped debt is still above one million, so Bert is removed after the standings have
    // shown the capped value.
    EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::PlayerRemoved);

    EXPECT_NE(scripted.output().find("    2. Bert                0        4294967295"),
              std::string::npos)
        << scripted.output();
  }
}

TEST(RoundOpening, RemovesOnlyDebtsOverAMillion) {
  struct Case {
    std::uint32_t debt;
    bool removed;
  };
  // The limit is exclusive: a debt of 1000000 stays, while 1000001 is removed.
  const Case cases[] = {{1000000, false}, {1000001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debt);
    Game game = gameWith({"Aino", "Bert"});
    owe(game.players[1], c.debt);
    ScriptedConsole scripted("\n");

    const RoundOpening result = openRound(game, scripted.console());

    const std::string bertRow = "    2. Bert                0        " +
                                std::to_string(c.debt) + "  0          -" +
                                std::to_string(c.debt) + "\n";
    const std::string tables = banner(1) + "\n" + kStandingsTop +
                               "    1. Aino                50       0        0          50\n" +
                               bertRow + "\n";
    // A removal prints the removal notice in place of the market table, and the remaining seat
    // keeps its name.
    if (c.removed) {
      EXPECT_EQ(result, RoundOpening::PlayerRemoved);
      EXPECT_EQ(scripted.output(), tables + removal("2. Bert"));
      ASSERT_EQ(game.players.size(), 1u);
      EXPECT_EQ(game.players[0].name(), "Aino");
    } else {
      EXPECT_EQ(result, RoundOpening::Opened);
      EXPECT_EQ(scripted.output(), tables + kMarketTop + "\n");
      EXPECT_EQ(game.players.size(), 2u);
    }
  }
}

TEST(RoundOpening, RepeatedOpeningRemovesOneAtATimeWithoutChargingInterestAgain) {
  // 900000 grows to 990000 once; a second charge would take it to 1089000.
  Game game = gameWith({"A", "B", "C"});
  // All three debts exceed a million after interest. Even so, each opening removes only the first
  // such seat in seat order and then returns.
  owe(game.players[0], 1000000);
  owe(game.players[1], 950000);
  owe(game.players[2], 900000);
  game.round = 2;
  // One line for each of the two removal pauses.
  ScriptedConsole scripted("\n\n");

  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::PlayerRemoved);
  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::PlayerRemoved);
  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::Opened);

  EXPECT_EQ(scripted.output(),
            banner(2) + kInterestAt10 + "\n" + kStandingsTop +
                "    1. A                   0        1100000  0          -1100000\n"
                "    2. B                   0        1045000  0          -1045000\n"
                "    3. C                   0        990000   0          -990000\n"
                "\n" +
                removal("1. A") +
                banner(2) + "\n" + kStandingsTop +
                "    1. B                   0        1045000  0          -1045000\n"
                "    2. C                   0        990000   0          -990000\n"
                "\n" +
                removal("1. B") +
                banner(2) + "\n" + kStandingsTop +
                "    1. C                   0        990000   0          -990000\n"
                "\n" +
                kMarketTop + "\n");
  ASSERT_EQ(game.players.size(), 1u);
  EXPECT_EQ(game.players[0].debt(), 990000u);
  // Repeated openings do not advance the round, and the turn is 1 afterwards.
  EXPECT_EQ(game.round, 2u);
  EXPECT_EQ(game.turn, 1u);
}

// Seat 2 is ruined. Its units go back to the market; seat 3 moves up with
// exactly its own units and gifts, and gifts from the ruined seat vanish.
TEST(RoundOpening, RemovedPlayersUnitsReturnAndOthersKeepTheirOwn) {
  Game game = gameWith({"A", "B", "C"});
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("Tuoli", 5, 100, 30);
  game.addItem("Kampa", 1, 25, 3);
  game.addItem("Kampa", 1, 25, 3);
  // Owners by unit index, where 0 means the market. A has unit 0, B has units 1 and 2, C has units
  // 3 and 4, and unit 5 is unowned.
  setOwners(game, {1, 2, 2, 3, 3, 0});
  game.players[2].receiveSponsorship(10, 1);
  game.players[2].receiveSponsorship(20, 2);
  game.players[0].receiveSponsorship(5, 3);
  game.players[0].receiveSponsorship(7, 2);
  owe(game.players[1], 2000000);
  ScriptedConsole scripted("\n");

  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::PlayerRemoved);

  ASSERT_EQ(game.players.size(), 2u);
  EXPECT_EQ(game.players[0].label(), "1. A");
  EXPECT_EQ(game.players[1].name(), "C");
  EXPECT_EQ(game.players[1].number(), 2u);
  EXPECT_EQ(game.players[1].label(), "2. C");
  // B's units go back to the market (owner 0), and C's units follow C to seat 2.
  const std::uint32_t ownersAfter[] = {1, 0, 0, 2, 2, 0};
  for (std::size_t i = 0; i < std::size(ownersAfter); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(game.units()[i].owner, ownersAfter[i]);
  }
  ASSERT_EQ(game.players[1].sponsors().size(), 1u);
  // C keeps the gift from seat 1 and loses the record of B's 20. A's gift from seat 3 now names
  // seat 2, and A's gift from B is gone.
  EXPECT_EQ(game.players[1].sponsors()[0].amount, 10u);
  EXPECT_EQ(game.players[1].sponsors()[0].sponsor, 1u);
  ASSERT_EQ(game.players[0].sponsors().size(), 1u);
  EXPECT_EQ(game.players[0].sponsors()[0].amount, 5u);
  EXPECT_EQ(game.players[0].sponsors()[0].sponsor, 2u);
  // Money is not taken back. C's 80 is the start 50 plus both gifts, 10 and 20, even though the
  // record of B's gift was dropped.
  EXPECT_EQ(game.players[1].money(), 80u);
}

TEST(RoundOpening, NoPlayersLeftShowsEmptyStandingsAndEnds) {
  Game game = gameWith({});
  game.addItem("Kampa", 1, 25, 3);
  ScriptedConsole scripted("\n");

  // With no players there is nothing to remove. openRound prints the empty standings, the end
  // notice and a pause, and reports NoPlayersLeft.
  EXPECT_EQ(openRound(game, scripted.console()), RoundOpening::NoPlayersLeft);

  EXPECT_EQ(scripted.output(), banner(1) + "\n" + kStandingsTop + "\n" +
                                   "Pelaajat loppuivat, lopetetaan peli. \n" + kPause);
}

}  // namespace
}  // namespace rerizev
