/*
 * Moves item prices for the newspaper. The all-kinds events draw one amount from 2 to 10 and apply
 * it to every kind, and the one-kind events pick their kind with drawKind. Every change goes
 * through ItemKind's clamping methods, so prices stay between floor and ceiling.
 */
#include "news/price_events.hpp"

#include "console/message.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {

void pricesRise(Game& game, Output& out) {
  const std::uint32_t amount = random(2, 10);
  say(out, "    Kaikkien esineiden hinnat nousevat %1$u euroa.\n"_msg, amount);
  // Each kind clamps on its own: a rise of 10 takes a kind at 95 with ceiling 100 to 100.
  for (ItemKind& kind : game.itemKinds) kind.raisePrice(amount);
}

void pricesCrash(Game& game, Output& out) {
  const std::uint32_t amount = random(2, 10);
  say(out, "    Hintaromahdus! Kaikkien esineiden hinnat laskevat %1$u euroa.\n"_msg, amount);
  for (ItemKind& kind : game.itemKinds) kind.lowerPrice(amount);
}

void presidentRaisesPrice(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  // The amount is drawn up to the room below the ceiling: price 40 and ceiling 100 give 1 to 60.
  const std::uint32_t amount = random(1, kind.priceCeiling() - kind.price());
  say(out,
      "    Presidentti on huolissaan tuotteen %1$s myynnistä. \n"
      "    Niinpä hän korottaa sen hintaa %2$u eurolla. \n"_msg,
      kind.name(), amount);
  kind.raisePrice(amount);
}

void ministerLowersPrice(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  // Price 40 and floor 10 give 1 to 30, so the lowered price stays on or above the floor.
  const std::uint32_t amount = random(1, kind.price() - kind.priceFloor());
  say(out,
      "    Valtionvarainministeri päättää alentaa esineen %1$s\n"
      "    hintaa %2$u eurolla. \n"_msg,
      kind.name(), amount);
  kind.lowerPrice(amount);
}

void priceToFloor(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  say(out,
      "    ERITYISEN PAHA LAMA!!!!!!!!!!!!! \n"
      "    Esineen %1$s hinta\n"
      "    romahtaa pohjalukemiin!!! \n"_msg,
      kind.name());
  kind.setPrice(kind.priceFloor());
}

void priceToCeiling(Game& game, Output& out) {
  ItemKind& kind = game.itemKinds[drawKind(game)];
  say(out,
      "    VOI VALTAVAA!!!!!!!!!!!!! \n"
      "    Esineen %1$s hinta\n"
      "    hujahtaa maksimilukemaan!!! \n"_msg,
      kind.name());
  kind.setPrice(kind.priceCeiling());
}

}  // namespace rerizev
