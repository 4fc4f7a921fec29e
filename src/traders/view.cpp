/*
 * Reads the game through the references the view holds: seats count from 1 and kinds from 0, the
 * buy list comes from the game's market offer only once it is shown, and the estimate rebuilds it
 * from the table alone.
 */
#include "traders/view.hpp"

namespace rerizev {

TraderView::Standing TraderView::standing(std::uint32_t seat) const {
  const Player& player = game_.players[seat - 1];
  return {.number = seat,
          .money = player.money(),
          .debt = player.debt(),
          .units = game_.unitCountOf(seat),
          .netWorth = player.netWorth(game_.holdingsValueOf(seat)),
          .name = player.name()};
}

TraderView::MarketRow TraderView::kind(std::uint32_t kind) const {
  const ItemKind& shown = game_.itemKinds[kind];
  return {.units = game_.unitCount(kind),
          .price = shown.price(),
          .floor = shown.priceFloor(),
          .ceiling = shown.priceCeiling()};
}

std::optional<std::vector<KindCount>> TraderView::offer() const {
  if (buyList_ == BuyList::Hidden) return std::nullopt;
  return game_.marketOffer(self_.money());
}

std::vector<KindCount> TraderView::offerEstimate() const {
  std::vector<KindCount> estimate;
  for (std::uint32_t kind = 0; kind < kindCount(); ++kind) {
    if (game_.itemKinds[kind].price() > self_.money()) continue;
    // For example, 10 units of which it owns 3 gives 7, which may be more than the market holds,
    // since the others' holdings are not subtracted.
    const std::uint32_t notOwned = game_.unitCount(kind) - game_.ownedCount(number(), kind);
    if (notOwned > 0) estimate.push_back({kind, notOwned});
  }
  return estimate;
}

}  // namespace rerizev
