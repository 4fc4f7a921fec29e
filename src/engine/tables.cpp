/*
 * Prints the standings and market tables. Each has a wide form with padded columns after a
 * four-byte indent, and a narrow form with the name on one line and the numbers on the next.
 * Widths count bytes, so a name or number longer than its column pushes the rest of the row along
 * instead of being cut.
 */
#include "engine/tables.hpp"

#include <cstdint>

#include "console/message.hpp"
#include "console/text.hpp"

namespace rerizev {

namespace {

// Below 80 columns a table's row takes two lines: the name, then its
// numbers under shorter headings.
constexpr std::string_view kNarrowRule = "----------------------------------------\n";

// The market's last column, a range written as the language writes ranges.
void printPriceRange(Output& out, const ItemKind& kind) {
  // Both bounds go through the message, so a translation can reorder or reword the range; the line
  // end follows it.
  say(out, "%1$u - %2$u"_msg, kind.priceFloor(), kind.priceCeiling()) << '\n';
}

void printNarrowStandings(Output& out, const Game& game) {
  out << "Tilanne: \n\n"_msg << "Pelaaja:\n"_msg
      << "  Rahaa:   Velkaa:  Esineitä:  Varall.:\n"_msg << ruleFor(out, kNarrowRule);
  for (const Player& player : game.players) {
    out << player.label() << '\n'
        << "  " << padNumberApart(player.money(), 9) << padNumberApart(player.debt(), 9)
        << padNumberApart(game.unitCountOf(player.number()), 11)
        << player.netWorth(game.holdingsValueOf(player.number())) << '\n';
  }
}

void printNarrowMarket(Output& out, const Game& game) {
  out << "Esineet: \n\n"_msg << "Esine:\n"_msg
      << "  Lukumäärä:  Hinta:   Hinta-alue:\n"_msg << ruleFor(out, kNarrowRule);
  for (std::uint32_t k = 0; k < game.itemKinds.size(); ++k) {
    const ItemKind& kind = game.itemKinds[k];
    out << kind.name() << '\n'
        << "  " << padNumberApart(game.unitCount(k), 13) << padNumberApart(kind.price(), 9);
    printPriceRange(out, kind);
  }
}

}  // namespace

void printStandings(Output& out, const Game& game) {
  if (out.narrow()) return printNarrowStandings(out, game);
  out << "Tilanne: \n\n"_msg
      << "    Pelaaja:               Rahaa:   Velkaa:  Esineitä:  Varallisuus:\n"_msg
      << "    ---------------------------------------------------------------------\n";
  for (const Player& player : game.players) {
    // Widths 23, 9, 9 and 11 match the spacing of the Finnish heading: "Pelaaja:" plus 15 spaces
    // is 23 bytes, "Rahaa:" plus 3 is 9, and so on.
    out << "    " << padRight(player.label(), 23) << padNumber(player.money(), 9)
        << padNumber(player.debt(), 9) << padNumber(game.unitCountOf(player.number()), 11)
        << player.netWorth(game.holdingsValueOf(player.number())) << '\n';
  }
}

void printMarket(Output& out, const Game& game) {
  if (out.narrow()) return printNarrowMarket(out, game);
  out << "Esineet: \n\n"_msg
      << "    Esine:               Lukumäärä:     Hinta:    Hinta-alue: \n"_msg
      << "    ------------------------------------------------------------------------\n";
  for (std::uint32_t k = 0; k < game.itemKinds.size(); ++k) {
    const ItemKind& kind = game.itemKinds[k];
    // 21, 15 and 10 match where the heading's columns start; the price range follows unpadded.
    out << "    " << padRight(kind.name(), 21) << padNumber(game.unitCount(k), 15)
        << padNumber(kind.price(), 10);
    printPriceRange(out, kind);
  }
}

}  // namespace rerizev
