// What a computer trader sees of the game: what the screens show every
// player (the standings, the market table, the settings) and what its own
// turn shows it (its money, debt, holdings and sponsors, the lists it buys
// and sells from, each once it is on the screen). The game stays behind
// this view, read-only: nothing here reads the random generator or another
// player's holdings by kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/game.hpp"

namespace rerizev {

class TraderView {
 public:
  // One row of the standings table.
  struct Standing {
    std::uint32_t number;
    std::uint32_t money;
    std::uint32_t debt;
    std::uint32_t units;
    std::int32_t netWorth;
    std::string_view name;
  };

  // One row of the market table: every unit of the kind, in the market or
  // owned, and its prices.
  struct MarketRow {
    std::uint32_t units;
    std::uint32_t price;
    std::uint32_t floor;
    std::uint32_t ceiling;
  };

  // Whether the buy list is on the screen: only once the trader has chosen
  // to buy, never at the menu.
  enum class BuyList { Hidden, Shown };

  // The view of `self`, a player of `game`.
  TraderView(const Game& game, const Player& self, BuyList buyList = BuyList::Hidden)
      : game_(game), self_(self), buyList_(buyList) {}

  std::uint32_t round() const { return game_.round; }
  std::uint32_t winningSum() const { return game_.winningSum; }
  std::uint32_t interestRate() const { return game_.interestRate; }
  std::uint32_t maxBuy() const { return game_.maxBuy; }
  std::uint32_t maxSell() const { return game_.maxSell; }
  std::uint32_t maxLoan() const { return game_.maxLoan; }

  std::size_t playerCount() const { return game_.players.size(); }
  // The row of the player in `seat`, counted from 1.
  Standing standing(std::uint32_t seat) const;

  std::uint32_t kindCount() const {
    return static_cast<std::uint32_t>(game_.itemKinds.size());
  }
  MarketRow kind(std::uint32_t kind) const;

  // The trader's own figures, as its turn shows them.
  std::uint32_t number() const { return self_.number(); }
  std::uint32_t money() const { return self_.money(); }
  std::uint32_t debt() const { return self_.debt(); }
  std::span<const Sponsorship> sponsors() const { return self_.sponsors(); }
  // The buy list: the kinds it can afford with market units, in the order
  // shown, each with its number of market units; nothing while it is not on
  // the screen.
  std::optional<std::vector<KindCount>> offer() const;
  // What the screens tell of the buy list before it is shown: each kind it
  // can afford, in the market table's order, with the units of the kind
  // (the market table's figure) less those it owns. The buy list holds at
  // most these kinds and units: the others' holdings by kind are not shown.
  std::vector<KindCount> offerEstimate() const;
  // The sell list: the kinds it owns, in the order shown, with its counts.
  std::vector<KindCount> holdings() const { return game_.holdingsOf(self_.number()); }

 private:
  const Game& game_;
  const Player& self_;
  BuyList buyList_;
};

}  // namespace rerizev
