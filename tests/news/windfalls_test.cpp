#include "news/windfalls.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/random.hpp"
#include "console/string_io.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using Windfall = void (*)(Game&, Output&);

// Viivain stands only in the market. Of Kampa, Aino owns three units, Eero
// five, and one is in the market. Aino has 10 euros and a debt of 5, Eero 100.
Game worldOfOwners() {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer("Eero");
  game.addItem("Viivain", 5, 100, 50);
  for (int i = 0; i < 9; ++i) game.addItem("Kampa", 1, 25, 20);
  for (std::size_t i = 1; i <= 8; ++i) game.setOwner(i, i <= 3 ? 1 : 2);
  game.start(GameSettings{});
  game.players[0].borrow(5);
  game.players[0].setMoney(10);
  game.players[1].setMoney(100);
  return game;
}

// Aino, Eero and Ulla with the start money; one Kampa stands in the market.
Game threePlayersAndAComb() {
  Game game = gameWith({"Aino", "Eero", "Ulla"});
  game.addItem("Kampa", 1, 25, 20);
  return game;
}

TEST(LeviesAndBonuses, MoveTheAmountOncePerOwnedUnitOfTheKind) {
  struct Case {
    Windfall event;
    std::uint32_t seed;  // the kind, then the amount, in the comment
    std::uint32_t ainoMoney, ainoDebt, eeroMoney;
  };
  const Case cases[] = {
      // Kampa, 4: Aino's third payment takes her last 2 and adds 2 to her debt.
      {depressionLevy, 9, 0, 7, 80},
      // Kampa, 7: five units give Eero 35.
      {ownerBonus, 23, 31, 5, 135},
      // Viivain, 7: nobody owns one.
      {depressionLevy, 2, 10, 5, 100},
      {ownerBonus, 2, 10, 5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    Game game = worldOfOwners();
    StringOutput out;
    seedRandom(c.seed);
    c.event(game, out);
    EXPECT_EQ(game.players[0].money(), c.ainoMoney);
    EXPECT_EQ(game.players[0].debt(), c.ainoDebt);
    EXPECT_EQ(game.players[1].money(), c.eeroMoney);
    EXPECT_EQ(game.players[1].debt(), 0u);
  }
}

TEST(MinisterGift, NamesTheChosenPlayerByLabelAndPaysThatPlayer) {
  struct Case {
    std::uint32_t seed;  // the player from 0, then the gift
    std::size_t chosen;
    std::uint32_t gift;
    std::string_view text;
  };
  const Case cases[] = {
      {187, 0, 10,
       "    Valtiovarainministeriö on tyytyväinen pelaajaan 1. Aino,\n"
       "    ja lahjoittaa hänelle 10 euroa puhtaana käteen! \n"},
      {235, 2, 100,
       "    Valtiovarainministeriö on tyytyväinen pelaajaan 3. Ulla,\n"
       "    ja lahjoittaa hänelle 100 euroa puhtaana käteen! \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game game = threePlayersAndAComb();
    StringOutput out;
    seedRandom(c.seed);
    ministerGift(game, out);
    EXPECT_EQ(out.str(), cp850(c.text));
    for (std::size_t i = 0; i < game.players.size(); ++i) {
      EXPECT_EQ(game.players[i].money(), i == c.chosen ? 50 + c.gift : 50)
          << "player " << i;
    }
  }
}

class SponsorReward : public ::testing::Test {
 protected:
  SponsorReward() : game(threePlayersAndAComb()) {}

  std::string read() {
    StringOutput out;
    seedRandom(24);  // a reward of 20
    sponsorReward(game, out);
    return out.str();
  }

  static constexpr std::string_view kText =
      "    Kunnantalon sihteeri antaa kaikille sponsoreille 20 euroa \n"
      "    riihikuivaa käteistä!!!\n";
  Game game;
};

TEST_F(SponsorReward, PaysEachSponsorOncePerPlayerSponsoredAndKeepsTheListsMerged) {
  game.players[1].receiveSponsorship(10, 1);
  game.players[1].receiveSponsorship(20, 1);
  game.players[1].receiveSponsorship(30, 1);
  game.players[2].receiveSponsorship(5, 1);
  for (Player& player : game.players) player.setMoney(50);

  EXPECT_EQ(read(), cp850(kText));
  EXPECT_EQ(game.players[0].money(), 90u);
  EXPECT_EQ(game.players[1].money(), 50u);
  EXPECT_EQ(game.players[2].money(), 50u);
  ASSERT_EQ(game.players[1].sponsors().size(), 1u);
  EXPECT_EQ(game.players[1].sponsors()[0].sponsor, 1u);
  EXPECT_EQ(game.players[1].sponsors()[0].amount, 60u);
  ASSERT_EQ(game.players[2].sponsors().size(), 1u);
  EXPECT_EQ(game.players[2].sponsors()[0].amount, 5u);
}

TEST_F(SponsorReward, WithoutSponsorsOnlyPrintsItsLines) {
  EXPECT_EQ(read(), cp850(kText));
  for (const Player& player : game.players) EXPECT_EQ(player.money(), 50u);
}

}  // namespace
}  // namespace rerizev
