#include "news/windfalls.hpp"

#include <cstdint>

#include "console/message.hpp"
#include "console/random.hpp"
#include "console/text.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {

void depressionLevy(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t amount = random(1, 10);
  say(out,
      "    Lama iski. Kaikkien, joilla on esinettä %1$s\n"
      "    joutuvat maksamaan %2$u euroa ylimääräistä kutakin esinettä kohti. \n"
      "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n"_msg,
      kind.name(), amount);
  // Each owner pays once per unit of the kind owned.
  for (Player& owner : game.players) {
    owner.payPerUnit(amount, game.ownedCount(owner.number(), drawn));
  }
}

void ownerBonus(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t amount = random(1, 10);
  say(out,
      "    JEE JEE JES JES WOU WOU WUU JE JO JOU JA HA JIIII! \n"
      "    Kaikille, joilla on esinettä %1$s\n"
      "    annetaan %2$u euroa ylimääräistä kutakin esinettä kohti! \n"
      "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n"_msg,
      kind.name(), amount);
  // Each owner receives the amount once per unit of the kind owned; the sum
  // wraps in 32 bits as the additions one by one would.
  for (Player& owner : game.players) {
    owner.addMoney(amount * game.ownedCount(owner.number(), drawn));
  }
}

void ministerGift(Game& game, Output& out) {
  const auto seats = static_cast<std::uint32_t>(game.players.size());
  Player& chosen = game.players[random(0, seats - 1)];
  const std::uint32_t amount = random(10, 100);
  // The seat's number and the name apart, so that a language may name the
  // player by name alone.
  say(out,
      "    Valtiovarainministeriö on tyytyväinen pelaajaan %1$s. %2$s,\n"
      "    ja lahjoittaa hänelle %3$u euroa puhtaana käteen! \n"_msg,
      toDecimal(chosen.number()), chosen.name(), amount);
  chosen.addMoney(amount);
}

void sponsorReward(Game& game, Output& out) {
  const std::uint32_t amount = random(5, 50);
  say(out,
      "    Kunnantalon sihteeri antaa kaikille sponsoreille %1$u euroa \n"
      "    riihikuivaa käteistä!!!\n"_msg,
      amount);
  for (Player& player : game.players) player.rewardSponsors(amount, game.players);
}

}  // namespace rerizev
