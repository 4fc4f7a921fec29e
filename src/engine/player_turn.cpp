#include "engine/player_turn.hpp"

#include <string>
#include <string_view>

#include "actions/buy.hpp"
#include "actions/instructions.hpp"
#include "actions/loan.hpp"
#include "actions/sell.hpp"
#include "actions/sponsor.hpp"
#include "console/cp850.hpp"
#include "console/input.hpp"
#include "console/text.hpp"
#include "model/owned_items.hpp"
#include "news/newspaper.hpp"

namespace rerizev {
namespace {

struct TurnState {
  Game& game;
  Console& console;
  const OwnedItems& owned;
};

struct MenuEntry {
  std::string_view line;
  ActionResult (*run)(TurnState&);
};

constexpr MenuEntry kMenu[] = {
    {" 1. Devirivovovu "_cp850,
     [](TurnState& t) { return readNewspaper(t.game, t.console); }},
    {" 2. Osta esineitä "_cp850,
     [](TurnState& t) { return buyItems(t.game, t.console); }},
    {" 3. Myy esineitä "_cp850,
     [](TurnState& t) { return sellItems(t.game, t.console, t.owned); }},
    {" 4. Ota lainaa "_cp850, [](TurnState& t) { return takeLoan(t.game, t.console); }},
    {" 5. Maksa velka "_cp850, [](TurnState& t) { return repayDebt(t.game, t.console); }},
    {" 6. Sponsoroi "_cp850,
     [](TurnState& t) { return sponsorPlayer(t.game, t.console); }},
    {" 7. Ohjeet "_cp850, [](TurnState& t) { return showInstructions(t.console); }},
};

void printStatus(Game& game, Player& player, std::uint32_t holdingsValue, Output& out) {
  out << "Vuorossa pelaaja " << game.turn << ": " << player.name() << ".\n"
      << "\nTilanteesi: \n\n"
      << "    Rahat:          " << player.money() << " e \n"
      << "    Velka:          " << player.debt() << " e \n"
      << "    Esineiden arvo: " << holdingsValue << " e \n"
      << "    Varallisuus:    " << player.netWorth(holdingsValue) << " e \n";
  if (player.hasSponsors()) {
    out << "\nSponsorit: \n";
    player.printSponsorList(out, game.players);
  }
}

void printHoldings(const Game& game, const OwnedItems& owned, Output& out) {
  if (owned.ownedKinds.empty()) return;
  out << "\n    Esine:               Määrä:    Hinta/kpl:    Hinta:\n"_cp850
      << "    --------------------------------------------------------\n";
  for (const KindCount& owns : owned.ownedKinds) {
    const ItemKind& kind = game.itemKinds[owns.kind];
    const std::uint32_t count = owns.count;
    out << "    " << padRight(kind.name(), 21) << padNumber(count, 10)
        << padNumber(kind.price(), 14) << kind.price() * count << '\n';
  }
  out << "    Yhteensä"_cp850
      << "             " << padNumber(owned.unitCount, 24) << owned.totalValue << '\n';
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

  const std::string prompt = "Tee valintasi, " + player.name() + ": ";
  TurnState state{game, console, owned};
  for (;;) {
    out << "\nValitse seuraavista: \n";
    for (const MenuEntry& entry : kMenu) out << entry.line << '\n';
    out << '\n';
    const std::uint32_t choice = askNumber(console, Topic::Menu, prompt, 1,
                                           static_cast<std::uint32_t>(std::size(kMenu)));
    out << '\n';
    if (kMenu[choice - 1].run(state) == ActionResult::Completed) return;
  }
}

}  // namespace rerizev
