/*
 * Tests the loan actions: takeLoan raises the debt of the player in turn and credits the same
 * money, and repayDebt moves money into the debt. Each test is a table of AccountCase rows run
 * through Loans::check, which sets the second player's account, runs the action over scripted
 * answers, then compares the output, both accounts and the result. A refused action prints a VIRHE
 * line, returns ShowMenuAgain and leaves the account as it was.
 */
#include "actions/loan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using testing::ScriptedConsole;
using testing::setAccount;

// One row holds the starting money and debt, the typed answers, the exact expected output, and the
// account and result after the action.
struct AccountCase {
  const char* what;
  std::uint32_t money, debt;
  const char* answers;
  std::string expectedOutput;
  std::uint32_t moneyAfter, debtAfter;
  ActionResult result;
};

// The second of two players is in turn; each case sets its money and debt.
// Loan limit 1000.
class Loans : public ::testing::Test {
 protected:
  // turn counts from 1, so 2 selects players[1].
  Loans() : game(gameWith({"Aino", "Bertta"})) { game.turn = 2; }

  // Runs the action over the case's answers and checks its output and both
  // accounts: the first player's never changes.
  void check(ActionResult (*action)(Game&, Console&), const AccountCase& c) {
    SCOPED_TRACE(c.what);
    setAccount(game.players[1], c.money, c.debt);
    ScriptedConsole scripted(c.answers);

    EXPECT_EQ(action(game, scripted.console()), c.result);

    EXPECT_EQ(scripted.output(), c.expectedOutput);
    EXPECT_EQ(game.players[1].money(), c.moneyAfter);
    EXPECT_EQ(game.players[1].debt(), c.debtAfter);
    // The first player starts from gameWith with 50 euros and no debt, so these values prove that
    // only the player in turn was touched.
    EXPECT_EQ(game.players[0].money(), 50u);
    EXPECT_EQ(game.players[0].debt(), 0u);
  }

  Game game;
};

TEST_F(Loans, BorrowingRaisesTheDebtAtMostToTheLoanLimit) {
  // The range offered is the loan limit minus the debt: 1000 - 990 = 10, so 11 is refused and 4 is
  // taken, giving money 54 and debt 994. With debt 999 the range is 1 - 1 and the euro is lent
  // with no prompt, and an empty answer takes the top of the range.
  const AccountCase cases[] = {
      {"no debt, empty answer", 50, 0, "\n",
       "Paljonko haluat ottaa lainaa? (1 - 1000): ", 1050, 1000, ActionResult::Completed},
      {"debt 990", 50, 990, "11\n4\n",
       cp850("Paljonko haluat ottaa lainaa? (1 - 10): "
             "VIRHE: Valinta pitää olla välillä 1 - 10.\n"
             "Paljonko haluat ottaa lainaa? (1 - 10): "),
       54, 994, ActionResult::Completed},
      {"debt 999 borrows one euro unasked", 50, 999, "", "", 51, 1000,
       ActionResult::Completed},
      {"debt at the limit", 50, 1000, "",
       cp850("VIRHE: Et voi ottaa enää enempää lainaa.\n"), 50, 1000,
       ActionResult::ShowMenuAgain},
      {"debt above the limit", 50, 1500, "",
       cp850("VIRHE: Et voi ottaa enää enempää lainaa.\n"), 50, 1500,
       ActionResult::ShowMenuAgain},
  };
  for (const AccountCase& c : cases) check(takeLoan, c);
}

TEST_F(Loans, RepaymentPaysNoMoreThanTheMoneyHeld) {
  // The prompt tops out at the smaller of money and debt, 200 here, while the range message names
  // the debt, 500. An answer above the money pays only the 200 held, which leaves debt 300.
  const char* const kPrompt500 = "Paljonko haluat maksaa velkaasi? (1 - 200): ";
  const AccountCase cases[] = {
      {"part of the money", 200, 500, "150\n", kPrompt500, 50, 350,
       ActionResult::Completed},
      {"more than the money, within the debt", 200, 500, "400\n", kPrompt500, 0, 300,
       ActionResult::Completed},
      {"empty answer takes the whole debt", 200, 500, "\n", kPrompt500, 0, 300,
       ActionResult::Completed},
      {"range message names the whole debt", 200, 500, "501\n150\n",
       cp850("Paljonko haluat maksaa velkaasi? (1 - 200): "
             "VIRHE: Valinta pitää olla välillä 1 - 500.\n"
             "Paljonko haluat maksaa velkaasi? (1 - 200): "),
       50, 350, ActionResult::Completed},
      {"debt below the money", 200, 80, "\n",
       "Paljonko haluat maksaa velkaasi? (1 - 80): ", 120, 0, ActionResult::Completed},
      {"no money: the turn is used up, nothing changes", 0, 30, "\n",
       "Paljonko haluat maksaa velkaasi? (1 - 0): ", 0, 30, ActionResult::Completed},
      {"debt 1 and no money: no prompt", 0, 1, "", "", 0, 1, ActionResult::Completed},
      {"no debt", 200, 0, "", "VIRHE: Sinulla ei ole velkaa. \n", 200, 0,
       ActionResult::ShowMenuAgain},
  };
  // With no money the prompt offers 1 - 0 and an empty answer changes nothing, yet the action
  // still completes. With debt 1 and no money no prompt appears at all.
  for (const AccountCase& c : cases) check(repayDebt, c);
}

}  // namespace
}  // namespace rerizev
