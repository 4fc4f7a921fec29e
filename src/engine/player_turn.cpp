/*
 * Shows the current player's status and holdings, then repeats a menu of seven entries until an
 * action reports Completed. Each kMenu entry pairs a line with a function that takes the shared
 * TurnState. The holdings are collected once, before the menu, so the status, the table and the
 * sell action all see the same snapshot. Holdings print either as a wide table with padded columns
 * or, on narrow output, with each name on its own line and its numbers below.
 */
#include "engine/player_turn.hpp"

#include <string>
#include <string_view>

#include "actions/buy.hpp"
#include "actions/instructions.hpp"
#include "actions/loan.hpp"
#include "actions/sell.hpp"
#include "actions/sponsor.hpp"
#include "console/input.hpp"
#include "console/message.hpp"
#include "console/text.hpp"
#include "model/owned_items.hpp"
#include "news/newspaper.hpp"

namespace rerizev {
namespace {

// Everything a menu action may need. `owned` is the snapshot taken at the start of the turn and is
// not refreshed while the menu repeats.
struct TurnState {
  Game& game;
  Console& console;
  const OwnedItems& owned;
};

struct MenuEntry {
  Message line;
  ActionResult (*run)(TurnState&);
};

// The order of this array is the menu's numbering: choice n runs entry n − 1, and the prompt's
// upper bound is this array's size.
constexpr MenuEntry kMenu[] = {
    {" 1. Devirivovovu "_msg,
     [](TurnState& t) { return readNewspaper(t.game, t.console); }},
    {" 2. Osta esineitä "_msg,
     [](TurnState& t) { return buyItems(t.game, t.console); }},
    {" 3. Myy esineitä "_msg,
     [](TurnState& t) { return sellItems(t.game, t.console, t.owned); }},
    {" 4. Ota lainaa "_msg, [](TurnState& t) { return takeLoan(t.game, t.console); }},
    {" 5. Maksa velka "_msg, [](TurnState& t) { return repayDebt(t.game, t.console); }},
    {" 6. Sponsoroi "_msg,
     [](TurnState& t) { return sponsorPlayer(t.game, t.console); }},
    {" 7. Ohjeet "_msg, [](TurnState& t) { return showInstructions(t.console); }},
};

void printStatus(Game& game, Player& player, std::uint32_t holdingsValue, Output& out) {
  say(out, "Vuorossa pelaaja %1$u: %2$s.\n"_msg, game.turn, player.name());
  say(out,
      "\nTilanteesi: \n\n"
      "    Rahat:          %1$u e \n"
      "    Velka:          %2$u e \n"
      "    Esineiden arvo: %3$u e \n"
      "    Varallisuus:    %4$d e \n"_msg,
      player.money(), player.debt(), holdingsValue, player.netWorth(holdingsValue));
  if (player.hasSponsors()) {
    out << "\nSponsorit: \n"_msg;
    player.printSponsorList(out, game.players);
  }
}

// Below 80 columns each row takes two lines: the name, then its numbers.
void printNarrowHoldings(const Game& game, const OwnedItems& owned, Output& out) {
  out << "\nEsine:\n"_msg << "  Määrä:     Hinta/kpl:   Hinta:\n"_msg
      << "--------------------------------------\n";
  for (const KindCount& owns : owned.ownedKinds) {
    const ItemKind& kind = game.itemKinds[owns.kind];
    out << kind.name() << '\n'
        << "  " << padNumberApart(owns.count, 11) << padNumberApart(kind.price(), 13)
        << kind.price() * owns.count << '\n';
  }
  // The total row pads the unit count to 24, which is 11 + 13, the count and per-unit price
  // columns together, so the total value follows where each row's price sits.
  out << translate(out.language(), "    Yhteensä"_msg) << '\n'
      << "  " << padNumberApart(owned.unitCount, 24) << owned.totalValue << '\n';
}

void printHoldings(const Game& game, const OwnedItems& owned, Output& out) {
  // A player who owns nothing gets no table, not even its heading.
  if (owned.ownedKinds.empty()) return;
  if (out.narrow()) return printNarrowHoldings(game, owned, out);
  out << "\n    Esine:               Määrä:    Hinta/kpl:    Hinta:\n"_msg
      << "    --------------------------------------------------------\n";
  for (const KindCount& owns : owned.ownedKinds) {
    const ItemKind& kind = game.itemKinds[owns.kind];
    const std::uint32_t count = owns.count;
    // Columns: a 4-byte indent, name 21, count 10, unit price 14. The total row's 25 and 24 cover
    // 4 + 21 and 10 + 14, so the unit count starts in the count column and the value starts at
    // byte 49, under the row prices.
    out << "    " << padRight(kind.name(), 21) << padNumber(count, 10)
        << padNumber(kind.price(), 14) << kind.price() * count << '\n';
  }
  // The total's label takes the name's and the first number's columns.
  out << padRight(translate(out.language(), "    Yhteensä"_msg), 25)
      << padNumber(owned.unitCount, 24) << owned.totalValue << '\n';
}

}  // namespace

void playPlayerTurn(Game& game, Console& console) {
  Output& out = console.out();
  console.clearScreen();
  Player& player = game.currentPlayer();
  const Console::Turn turn(console, player.id());
  const OwnedItems owned = collectOwnedItems(game, game.turn);
  printStatus(game, player, owned.totalValue, out);
  printHoldings(game, owned, out);

  const std::string prompt =
      phrase(out.language(), "Tee valintasi, %1$s: "_msg, player.name());
  TurnState state{game, console, owned};
  for (;;) {
    out << "\nValitse seuraavista: \n"_msg;
    for (const MenuEntry& entry : kMenu) out << entry.line << '\n';
    out << '\n';
    // Bounds 1 and 7 keep `choice − 1` a valid index into kMenu.
    const std::uint32_t choice = askNumber(console, Topic::Menu, prompt, 1,
                                           static_cast<std::uint32_t>(std::size(kMenu)));
    out << '\n';
    // Any other result loops back to the menu with the same state, including the unchanged `owned`
    // snapshot.
    if (kMenu[choice - 1].run(state) == ActionResult::Completed) return;
  }
}

}  // namespace rerizev
