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

}  // namespace rerizev
