#include "news/windfalls.hpp"

#include <cstdint>

#include "console/cp850.hpp"
#include "console/random.hpp"
#include "news/kind_draw.hpp"

namespace rerizev {
namespace {

// Calls `act` on the owner of every owned unit of the name, once per unit.
template <typename Act>
void forEachOwnedUnitNamed(Game& game, const std::string& name, Act act) {
  for (const Item& item : game.items) {
    if (item.name() != name || item.owner() == 0) continue;
    if (item.owner() <= game.players.size()) act(game.players[item.owner() - 1]);
  }
}

}  // namespace

void depressionLevy(Game& game, std::ostream& out) {
  const Item kind = drawKind(game);
  const std::uint32_t amount = random(1, 10);
  out << "    Lama iski. Kaikkien, joilla on esinettä "_cp850 << kind.name() << '\n'
      << "    joutuvat maksamaan " << amount
      << " euroa ylimääräistä kutakin esinettä kohti. \n"_cp850
      << "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n";
  forEachOwnedUnitNamed(game, kind.name(),
                        [amount](Player& owner) { owner.pay(amount); });
}

void ownerBonus(Game& game, std::ostream& out) {
  const Item kind = drawKind(game);
  const std::uint32_t amount = random(1, 10);
  out << "    JEE JEE JES JES WOU WOU WUU JE JO JOU JA HA JIIII! \n"
      << "    Kaikille, joilla on esinettä "_cp850 << kind.name() << '\n'
      << "    annetaan " << amount
      << " euroa ylimääräistä kutakin esinettä kohti! \n"_cp850
      << "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n";
  forEachOwnedUnitNamed(game, kind.name(),
                        [amount](Player& owner) { owner.addMoney(amount); });
}

void ministerGift(Game& game, std::ostream& out) {
  const auto seats = static_cast<std::uint32_t>(game.players.size());
  Player& chosen = game.players[random(0, seats - 1)];
  const std::uint32_t amount = random(10, 100);
  out << "    Valtiovarainministeriö on tyytyväinen pelaajaan "_cp850 << chosen.label()
      << ",\n"
      << "    ja lahjoittaa hänelle "_cp850 << amount
      << " euroa puhtaana käteen! \n"_cp850;
  chosen.addMoney(amount);
}

void sponsorReward(Game& game, std::ostream& out) {
  const std::uint32_t amount = random(5, 50);
  out << "    Kunnantalon sihteeri antaa kaikille sponsoreille " << amount << " euroa \n"
      << "    riihikuivaa käteistä!!!\n"_cp850;
  for (Player& player : game.players) player.rewardSponsors(amount, game.players);
}

}  // namespace rerizev
