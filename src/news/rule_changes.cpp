#include "news/rule_changes.hpp"

#include <cstdint>
#include <limits>

#include "console/cp850.hpp"
#include "console/random.hpp"

namespace rerizev {
namespace {

// Settings only grow; at the top of the 32-bit range they stay there rather
// than wrap round to a tiny winning sum or limit.
void raiseSetting(std::uint32_t& setting, std::uint32_t amount) {
  constexpr auto kLargest = std::numeric_limits<std::uint32_t>::max();
  setting = amount > kLargest - setting ? kLargest : setting + amount;
}

void printNewInterestRate(const Game& game, Output& out) {
  out << "    Uusi korkoprosentti on siis " << game.interestRate << "%. \n";
}

}  // namespace

void winningSumRises(Game& game, Output& out) {
  const std::uint32_t amount = random(1, game.winningSum / 10);
  raiseSetting(game.winningSum, amount);
  out << "    Maatilan omistaja Eino Pöllö on huolissaan pelin lyhyydestä. \n"_cp850
      << "    Niinpä hän korottaa loppusummaa "_cp850 << amount << " eurolla. \n"
      << "    Uusi summa, johon täytyy päästä, on siis "_cp850 << game.winningSum
      << " euroa.";
}

void interestRises(Game& game, Output& out) {
  const std::uint32_t amount = random(1, 5);
  raiseSetting(game.interestRate, amount);
  out << "    Korkotaso kohoaa " << amount << " prosenttiyksikköä.\n"_cp850;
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
  out << "    Korkotaso laskee " << amount << " prosenttiyksikköä.\n"_cp850;
  printNewInterestRate(game, out);
}

void tradeLimitsRise(Game& game, Output& out) {
  const std::uint32_t buyIncrease = random(1, 10);
  const std::uint32_t sellIncrease = random(1, 10);
  raiseSetting(game.maxBuy, buyIncrease);
  raiseSetting(game.maxSell, sellIncrease);
  out << "    Valtiovarainministeriö ehdottaa suurempia osto- ja myyntimääriä. \n"_cp850
      << "    Neuvotteluiden jälkeen päädytään seuraavaan ratkaisuun: \n"_cp850
      << "    Tästä lähtien esineitä voi ostaa kerrallaan max. "_cp850 << game.maxBuy
      << " kappaletta\n"
      << "    ja myydä kerrallaan max. "_cp850 << game.maxSell << " kappaletta. \n"
      << "    Eli nyt vain ostorynnäkköön!!\n"_cp850;
}

void loanLimitRises(Game& game, Output& out) {
  raiseSetting(game.maxLoan, random(100, 1000));
  out << "    Lainaa voi tästä lähtien ottaa max. "_cp850 << game.maxLoan << " euroa. \n"
      << "    Että siitä vaan velkaa ottamaan. \n"_cp850;
}

}  // namespace rerizev
