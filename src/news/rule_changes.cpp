/*
 * Changes the game's settings for the newspaper. Each event draws its amount, changes a field of
 * the game, then prints the new values. Rises go through raiseSetting, which saturates at the
 * largest 32-bit value. The interest fall is clamped by hand, so the rate never drops below 1
 * unless it is already 0.
 */
#include "news/rule_changes.hpp"

#include <cstdint>
#include <limits>

#include "console/message.hpp"
#include "console/random.hpp"

namespace rerizev {
namespace {

// Settings only grow; at the top of the 32-bit range they stay there rather
// than wrap round to a tiny winning sum or limit.
void raiseSetting(std::uint32_t& setting, std::uint32_t amount) {
  constexpr auto kLargest = std::numeric_limits<std::uint32_t>::max();
  // Checks the room left before adding, so the sum is never formed when it would wrap: room 5 and
  // amount 10 give the largest value.
  setting = amount > kLargest - setting ? kLargest : setting + amount;
}

void printNewInterestRate(const Game& game, Output& out) {
  say(out, "    Uusi korkoprosentti on siis %1$u%%. \n"_msg, game.interestRate);
}

}  // namespace

void winningSumRises(Game& game, Output& out) {
  // The rise is up to a tenth of the current sum: 5000 allows 1 to 500.
  const std::uint32_t amount = random(1, game.winningSum / 10);
  raiseSetting(game.winningSum, amount);
  say(out,
      "    Maatilan omistaja Eino Pöllö on huolissaan pelin lyhyydestä. \n"
      "    Niinpä hän korottaa loppusummaa %1$u eurolla. \n"
      "    Uusi summa, johon täytyy päästä, on siis %2$u euroa."_msg,
      amount, game.winningSum);
}

void interestRises(Game& game, Output& out) {
  const std::uint32_t amount = random(1, 5);
  raiseSetting(game.interestRate, amount);
  say(out, "    Korkotaso kohoaa %1$u prosenttiyksikköä.\n"_counted, Count{amount});
  printNewInterestRate(game, out);
}

void interestFalls(Game& game, Output& out) {
  std::uint32_t amount = random(1, 5);
  if (game.interestRate == 0) {
    amount = 0;
  } else if (amount + 1 > game.interestRate) {
    amount = game.interestRate - 1;
  }
  game.interestRate -= amount;
  say(out, "    Korkotaso laskee %1$u prosenttiyksikköä.\n"_counted, Count{amount});
  printNewInterestRate(game, out);
}

void tradeLimitsRise(Game& game, Output& out) {
  // The buy and sell rises are drawn separately, each from 1 to 10.
  const std::uint32_t buyIncrease = random(1, 10);
  const std::uint32_t sellIncrease = random(1, 10);
  raiseSetting(game.maxBuy, buyIncrease);
  raiseSetting(game.maxSell, sellIncrease);
  say(out,
      "    Valtiovarainministeriö ehdottaa suurempia osto- ja myyntimääriä. \n"
      "    Neuvotteluiden jälkeen päädytään seuraavaan ratkaisuun: \n"
      "    Tästä lähtien esineitä voi ostaa kerrallaan max. %1$u kappaletta\n"
      "    ja myydä kerrallaan max. %2$u kappaletta. \n"
      "    Eli nyt vain ostorynnäkköön!!\n"_msg,
      game.maxBuy, game.maxSell);
}

void loanLimitRises(Game& game, Output& out) {
  raiseSetting(game.maxLoan, random(100, 1000));
  say(out,
      "    Lainaa voi tästä lähtien ottaa max. %1$u euroa. \n"
      "    Että siitä vaan velkaa ottamaan. \n"_msg,
      game.maxLoan);
}

}  // namespace rerizev
