#include "news/newspaper.hpp"

#include <string_view>

#include "console/random.hpp"
#include "news/price_events.hpp"
#include "news/rule_changes.hpp"
#include "news/supply_events.hpp"
#include "news/windfalls.hpp"

namespace rerizev {
namespace {

constexpr std::string_view kRule =
    "-------------------------------------------------------------------------\n";

constexpr std::string_view kAbsenceTexts[] = {
    "    Vaskelalehden toimittajat ovat lomalla. ",
    "    Vaskelalehden toimittajat ovat kahvilla. ",
    "    Vaskelalehden toimittajat ovat nukkumassa. ",
    "    Vaskelalehden erikoisnumero on kadoksissa. ",
    "    Vaskelalehden toimittajat ovat pizzalla. ",
    "    Vaskelalehden toimittajista ei ole havaintoa. ",
};

}  // namespace

using E = NewspaperEvent;

const std::array<NewspaperEvent, 26> kNewspaperSlots = {
    E::pricesRise,           E::pricesRise,          // 1-2
    E::pricesCrash,          E::pricesCrash,         // 3-4
    E::presidentRaisesPrice, E::presidentRaisesPrice, E::presidentRaisesPrice,  // 5-7
    E::ministerLowersPrice,  E::ministerLowersPrice,  E::ministerLowersPrice,   // 8-10
    E::winningSumRises,                           // 11
    E::newItemArrives,       E::newItemArrives,      // 12-13
    E::interestRises,                             // 14
    E::interestFalls,                             // 15
    E::tradeLimitsRise,                           // 16
    E::loanLimitRises,                            // 17
    E::depressionLevy,                            // 18
    E::ownerBonus,                                // 19
    E::priceToFloor,                              // 20
    E::priceToCeiling,                            // 21
    E::ministerGift,                              // 22
    E::mayorAddsUnits,       E::mayorAddsUnits,      // 23-24
    E::sponsorReward,                             // 25
    E::journalistsAway,                           // 26
};

void journalistsAway(Game&, std::ostream& out) {
  out << kAbsenceTexts[random(1, 6) - 1] << '\n';
}

void runNewspaperEvent(NewspaperEvent event, Game& game, std::ostream& out) {
  using enum NewspaperEvent;
  switch (event) {
    case pricesRise: return rerizev::pricesRise(game, out);
    case pricesCrash: return rerizev::pricesCrash(game, out);
    case presidentRaisesPrice: return rerizev::presidentRaisesPrice(game, out);
    case ministerLowersPrice: return rerizev::ministerLowersPrice(game, out);
    case winningSumRises: return rerizev::winningSumRises(game, out);
    case newItemArrives: return rerizev::newItemArrives(game, out);
    case interestRises: return rerizev::interestRises(game, out);
    case interestFalls: return rerizev::interestFalls(game, out);
    case tradeLimitsRise: return rerizev::tradeLimitsRise(game, out);
    case loanLimitRises: return rerizev::loanLimitRises(game, out);
    case depressionLevy: return rerizev::depressionLevy(game, out);
    case ownerBonus: return rerizev::ownerBonus(game, out);
    case priceToFloor: return rerizev::priceToFloor(game, out);
    case priceToCeiling: return rerizev::priceToCeiling(game, out);
    case ministerGift: return rerizev::ministerGift(game, out);
    case mayorAddsUnits: return rerizev::mayorAddsUnits(game, out);
    case sponsorReward: return rerizev::sponsorReward(game, out);
    case journalistsAway: return rerizev::journalistsAway(game, out);
  }
}

ActionResult readNewspaper(Game& game, Console& console) {
  std::ostream& out = console.out();
  console.clearScreen();
  out << "\n                     VASKELALEHDEN ERIKOISNUMERO!!!    \n" << kRule << '\n';
  runNewspaperEvent(kNewspaperSlots[random(1, 26) - 1], game, out);
  out << '\n' << kRule << '\n';
  console.pause();
  return ActionResult::Completed;
}

}  // namespace rerizev
