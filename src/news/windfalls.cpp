#include "news/windfalls.hpp"

#include <cstdint>

#include "console/cp850.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {

void depressionLevy(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t amount = random(1, 10);
  out << "    Lama iski. Kaikkien, joilla on esinettä "_cp850 << kind.name() << '\n'
      << "    joutuvat maksamaan " << amount
      << " euroa ylimääräistä kutakin esinettä kohti. \n"_cp850
      << "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n";
  // Each owner pays once per unit of the kind owned.
  for (Player& owner : game.players) {
    owner.payPerUnit(amount, game.ownedCount(owner.number(), drawn));
  }
}

void ownerBonus(Game& game, Output& out) {
  const std::uint32_t drawn = drawKind(game);
  const ItemKind& kind = game.itemKinds[drawn];
  const std::uint32_t amount = random(1, 10);
  out << "    JEE JEE JES JES WOU WOU WUU JE JO JOU JA HA JIIII! \n"
      << "    Kaikille, joilla on esinettä "_cp850 << kind.name() << '\n'
      << "    annetaan " << amount
      << " euroa ylimääräistä kutakin esinettä kohti! \n"_cp850
      << "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n";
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
  out << "    Valtiovarainministeriö on tyytyväinen pelaajaan "_cp850 << chosen.label()
      << ",\n"
      << "    ja lahjoittaa hänelle "_cp850 << amount
      << " euroa puhtaana käteen! \n"_cp850;
  chosen.addMoney(amount);
}

void sponsorReward(Game& game, Output& out) {
  const std::uint32_t amount = random(5, 50);
  out << "    Kunnantalon sihteeri antaa kaikille sponsoreille " << amount << " euroa \n"
      << "    riihikuivaa käteistä!!!\n"_cp850;
  for (Player& player : game.players) player.rewardSponsors(amount, game.players);
}

}  // namespace rerizev
