#include "actions/loan.hpp"

#include <algorithm>

#include "console/cp850.hpp"
#include "console/input.hpp"
#include "console/text.hpp"

namespace rerizev {

ActionResult takeLoan(Game& game, Console& console) {
  Player& borrower = game.currentPlayer();
  if (borrower.debt() >= game.maxLoan) {
    console.out() << "VIRHE: Et voi ottaa enää enempää lainaa.\n"_cp850;
    return ActionResult::ShowMenuAgain;
  }
  const std::uint32_t most = game.maxLoan - borrower.debt();
  const std::uint32_t amount =
      askNumber(console, Topic::LoanAmount,
                "Paljonko haluat ottaa lainaa? (1 - " + toDecimal(most) + "): ", 1, most,
                BlankAnswer::GivesMaximum);
  borrower.borrow(amount);
  return ActionResult::Completed;
}

ActionResult repayDebt(Game& game, Console& console) {
  Player& borrower = game.currentPlayer();
  if (borrower.debt() == 0) {
    console.out() << "VIRHE: Sinulla ei ole velkaa. \n";
    return ActionResult::ShowMenuAgain;
  }
  const std::uint32_t payable = std::min(borrower.debt(), borrower.money());
  const std::uint32_t amount =
      askNumber(console, Topic::RepayAmount,
                "Paljonko haluat maksaa velkaasi? (1 - " + toDecimal(payable) + "): ", 1,
                borrower.debt(), BlankAnswer::GivesMaximum);
  borrower.reduceDebt(amount);
  borrower.pay(amount);
  return ActionResult::Completed;
}

}  // namespace rerizev
