/*
 * Prints one special issue of the newspaper and applies its event to the game. A number from 1 to
 * 26 picks a slot in kNewspaperSlots, where repeated entries make some events more likely. The
 * slot's event then indexes kEventOperations to find the function that prints and applies it. That
 * table must list the events in enumeration order, which a compile-time check enforces. The banner
 * and rules are printed here, while each event function draws its own random numbers and changes
 * the game directly.
 */
#include "news/newspaper.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "console/message.hpp"
#include "console/text.hpp"
#include "console/random.hpp"
#include "news/price_events.hpp"
#include "news/rule_changes.hpp"
#include "news/supply_events.hpp"
#include "news/windfalls.hpp"

namespace rerizev {
namespace {

constexpr std::string_view kRule =
    "-------------------------------------------------------------------------\n";

constexpr Message kAbsenceTexts[] = {
    "    Vaskelalehden toimittajat ovat lomalla. "_msg,
    "    Vaskelalehden toimittajat ovat kahvilla. "_msg,
    "    Vaskelalehden toimittajat ovat nukkumassa. "_msg,
    "    Vaskelalehden erikoisnumero on kadoksissa. "_msg,
    "    Vaskelalehden toimittajat ovat pizzalla. "_msg,
    "    Vaskelalehden toimittajista ei ole havaintoa. "_msg,
};

using E = NewspaperEvent;

// The event of each slot; slot s is entry s − 1.
constexpr std::array<NewspaperEvent, 26> kNewspaperSlots = {
    E::pricesRise,           E::pricesRise,                                     // 1-2
    E::pricesCrash,          E::pricesCrash,                                    // 3-4
    E::presidentRaisesPrice, E::presidentRaisesPrice, E::presidentRaisesPrice,  // 5-7
    E::ministerLowersPrice,  E::ministerLowersPrice,  E::ministerLowersPrice,   // 8-10
    E::winningSumRises,                                                         // 11
    E::newItemArrives,       E::newItemArrives,                                 // 12-13
    E::interestRises,                                                           // 14
    E::interestFalls,                                                           // 15
    E::tradeLimitsRise,                                                         // 16
    E::loanLimitRises,                                                          // 17
    E::depressionLevy,                                                          // 18
    E::ownerBonus,                                                              // 19
    E::priceToFloor,                                                            // 20
    E::priceToCeiling,                                                          // 21
    E::ministerGift,                                                            // 22
    E::mayorAddsUnits,       E::mayorAddsUnits,                                 // 23-24
    E::sponsorReward,                                                           // 25
    E::journalistsAway,                                                         // 26
};

// Nothing happens: one of six texts on the journalists' absence.
void journalistsAway(Game&, Output& out) {
  // random(1, 6) − 1 is 0 to 5, so it picks one of the six texts.
  out << kAbsenceTexts[random(1, 6) - 1] << '\n';
}

// Pairs an event with the function that runs it. Because the table is constexpr, the pointers are
// fixed at compile time.
struct EventOperation {
  NewspaperEvent event;
  void (*run)(Game&, Output&);
};

// One operation per event, in the order of the enumeration.
constexpr EventOperation kEventOperations[] = {
    {E::pricesRise, pricesRise},
    {E::pricesCrash, pricesCrash},
    {E::presidentRaisesPrice, presidentRaisesPrice},
    {E::ministerLowersPrice, ministerLowersPrice},
    {E::winningSumRises, winningSumRises},
    {E::newItemArrives, newItemArrives},
    {E::interestRises, interestRises},
    {E::interestFalls, interestFalls},
    {E::tradeLimitsRise, tradeLimitsRise},
    {E::loanLimitRises, loanLimitRises},
    {E::depressionLevy, depressionLevy},
    {E::ownerBonus, ownerBonus},
    {E::priceToFloor, priceToFloor},
    {E::priceToCeiling, priceToCeiling},
    {E::ministerGift, ministerGift},
    {E::mayorAddsUnits, mayorAddsUnits},
    {E::sponsorReward, sponsorReward},
    {E::journalistsAway, journalistsAway},
};

// Entry i must hold the event whose value is i, because runNewspaperEvent indexes by that value. A
// reordered table fails the build rather than running the wrong event.
consteval bool operationsFollowTheEnumeration() {
  for (std::size_t i = 0; i < std::size(kEventOperations); ++i) {
    if (static_cast<std::size_t>(kEventOperations[i].event) != i) return false;
  }
  return true;
}
static_assert(operationsFollowTheEnumeration());

// Prints the event's lines and applies it, drawing its own random numbers.
// Every event ends its last line except winningSumRises.
void runNewspaperEvent(NewspaperEvent event, Game& game, Output& out) {
  // For example, priceToFloor has value 12, so entry 12 is used.
  kEventOperations[static_cast<std::size_t>(event)].run(game, out);
}

}  // namespace

// Clears the screen, prints the issue, then waits at the console's pause. It reports the turn as
// completed whatever the event did.
ActionResult readNewspaper(Game& game, Console& console) {
  Output& out = console.out();
  console.clearScreen();
  out << "\n                     VASKELALEHDEN ERIKOISNUMERO!!!    \n"_msg << ruleFor(out, kRule) << '\n';
  // A draw of 9 takes entry 8, ministerLowersPrice. That event holds slots 8 to 10, so it comes
  // with chance 3 in 26, while a single-slot event has 1 in 26.
  runNewspaperEvent(kNewspaperSlots[random(1, 26) - 1], game, out);
  out << '\n' << ruleFor(out, kRule) << '\n';
  console.pause();
  return ActionResult::Completed;
}

}  // namespace rerizev
