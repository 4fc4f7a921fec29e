#include "news/price_events.hpp"

#include "console/cp850.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {

void pricesRise(Game& game, Output& out) {
  const std::uint32_t amount = random(2, 10);
  out << "    Kaikkien esineiden hinnat nousevat " << amount << " euroa.\n";
  for (ItemKind& kind : game.itemKinds) kind.raisePrice(amount);
}

void pricesCrash(Game& game, Output& out) {
  const std::uint32_t amount = random(2, 10);
  out << "    Hintaromahdus! Kaikkien esineiden hinnat laskevat " << amount
      << " euroa.\n";
  for (ItemKind& kind : game.itemKinds) kind.lowerPrice(amount);
}

void presidentRaisesPrice(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  const std::uint32_t amount = random(1, kind.priceCeiling() - kind.price());
  out << "    Presidentti on huolissaan tuotteen " << kind.name()
      << " myynnistä. \n"_cp850
      << "    Niinpä hän korottaa sen hintaa "_cp850 << amount << " eurolla. \n";
  kind.raisePrice(amount);
}

void ministerLowersPrice(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  const std::uint32_t amount = random(1, kind.price() - kind.priceFloor());
  out << "    Valtionvarainministeri päättää alentaa esineen "_cp850 << kind.name()
      << '\n'
      << "    hintaa " << amount << " eurolla. \n";
  kind.lowerPrice(amount);
}

void priceToFloor(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  out << "    ERITYISEN PAHA LAMA!!!!!!!!!!!!! \n"
      << "    Esineen " << kind.name() << " hinta\n"
      << "    romahtaa pohjalukemiin!!! \n";
  kind.setPrice(kind.priceFloor());
}

void priceToCeiling(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  out << "    VOI VALTAVAA!!!!!!!!!!!!! \n"
      << "    Esineen " << kind.name() << " hinta\n"
      << "    hujahtaa maksimilukemaan!!! \n";
  kind.setPrice(kind.priceCeiling());
}

}  // namespace rerizev
