/*
 * Handles borrowing and repaying for the player in turn. Each first checks the current debt and,
 * when nothing can be done, prints an error and asks for the menu again; otherwise it asks for an
 * amount and updates the player.
 */
#include "actions/loan.hpp"

#include <algorithm>

#include "console/message.hpp"
#include "console/input.hpp"

namespace rerizev {

ActionResult takeLoan(Game& game, Console& console) {
  Player& borrower = game.currentPlayer();
  if (borrower.debt() >= game.maxLoan) {
    console.out() << "VIRHE: Et voi ottaa enää enempää lainaa.\n"_msg;
    return ActionResult::ShowMenuAgain;
  }
  // The room left under the limit is always at least 1, because the check above refused a debt at
  // or over it; e.g. a limit of 1000 and a debt of 400 ask for 1 - 600.
  const std::uint32_t most = game.maxLoan - borrower.debt();
  // A blank answer borrows the whole room left.
  const std::uint32_t amount =
      askNumber(console, Topic::LoanAmount,
                phrase(console.out().language(),
                       "Paljonko haluat ottaa lainaa? (1 - %1$u): "_msg, most),
                1, most,
                BlankAnswer::GivesMaximum);
  borrower.borrow(amount);
  return ActionResult::Completed;
}

ActionResult repayDebt(Game& game, Console& console) {
  Player& borrower = game.currentPlayer();
  if (borrower.debt() == 0) {
    console.out() << "VIRHE: Sinulla ei ole velkaa. \n"_msg;
    return ActionResult::ShowMenuAgain;
  }
  // This value is used only as the upper bound shown in the prompt; the accepted range below runs
  // up to the whole debt.
  const std::uint32_t payable = std::min(borrower.debt(), borrower.money());
  const std::uint32_t amount =
      askNumber(console, Topic::RepayAmount,
                phrase(console.out().language(),
                       "Paljonko haluat maksaa velkaasi? (1 - %1$u): "_msg, payable),
                1, borrower.debt(), BlankAnswer::GivesMaximum);
  borrower.reduceDebt(amount);
  borrower.pay(amount);
  return ActionResult::Completed;
}

}  // namespace rerizev
