/*
 * Tests sponsorPlayer, which moves money from the player in turn to another player and records
 * each gift as a Sponsorship on the receiver, with the giver's number counted from 1.
 * Sponsoring::sponsor runs the action over scripted answers and keeps its output. The tests cover
 * refusal when there is no one to sponsor or no money, the choice among the other players, the
 * amount question, and how gifts pile up and print.
 */
#include "actions/sponsor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/string_io.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using testing::ScriptedConsole;

// Three players with 50 euros each, the second in turn.
class Sponsoring : public ::testing::Test {
 protected:
  Sponsoring() : game(gameWith({"Aino", "Bertta", "Cecilia"})) { game.turn = 2; }

  ActionResult sponsor(std::string_view answers) {
    ScriptedConsole scripted(answers);
    const ActionResult result = sponsorPlayer(game, scripted.console());
    output = scripted.output();
    return result;
  }

  Game game;
  std::string output;
};

TEST_F(Sponsoring, IsRefusedWithoutAnotherPlayerOrWithoutMoney) {
  struct Case {
    const char* what;
    std::size_t players;
    std::uint32_t money;
  };
  const Case cases[] = {
      {"one player with money", 1, 50},
      {"three players, no money", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own game from scratch with the number of players that it names.
    game = Game{};
    for (std::size_t i = 0; i < c.players; ++i) game.addPlayer("Pelaaja");
    game.start(GameSettings{});
    game.players[0].setMoney(c.money);

    EXPECT_EQ(sponsor(""), ActionResult::ShowMenuAgain);

    EXPECT_EQ(output, cp850("VIRHE: Et voi sponsoroida ketään. \n"));
    EXPECT_EQ(game.players[0].money(), c.money);
    for (const Player& player : game.players) {
      EXPECT_FALSE(player.hasSponsors()) << player.name();
    }
  }
}

TEST_F(Sponsoring, ListsTheOthersRefusesOneselfAndEmptyAmountGivesAllMoney) {
  game.players[1].setMoney(40);

  // 2 is the player in turn and is refused. 3 selects Cecilia, and the empty amount gives the
  // whole 40, so she ends with 50 + 40 = 90.
  EXPECT_EQ(sponsor("2\n3\n\n"), ActionResult::Completed);

  // The list skips the player in turn but keeps the others' own numbers, 1 and 3.
  EXPECT_EQ(output, cp850("Valitse pelaaja, jota haluat sponsoroida. \n"
                          "1. Aino\n"
                          "3. Cecilia\n"
                          "Valintasi: VIRHE: Et voi sponsoroida itseäsi. \n"
                          "Valintasi: Kuinka suurella rahasummalla haluat "
                          "sponsoroida? (1 - 40): "));
  EXPECT_EQ(game.players[1].money(), 0u);
  EXPECT_EQ(game.players[2].money(), 90u);
  EXPECT_EQ(game.players[0].money(), 50u);
  ASSERT_EQ(game.players[2].sponsors().size(), 1u);
  EXPECT_EQ(game.players[2].sponsors()[0].amount, 40u);
  EXPECT_EQ(game.players[2].sponsors()[0].sponsor, 2u);
  EXPECT_FALSE(game.players[0].hasSponsors());
  EXPECT_FALSE(game.players[1].hasSponsors());
}

TEST_F(Sponsoring, OneEuroIsGivenWithoutAnAmountQuestion) {
  game.players[1].setMoney(1);

  // With 1 euro the range is 1 - 1, so no amount is asked and the single euro is given.
  EXPECT_EQ(sponsor("1\n"), ActionResult::Completed);

  EXPECT_EQ(output,
            "Valitse pelaaja, jota haluat sponsoroida. \n"
            "1. Aino\n"
            "3. Cecilia\n"
            "Valintasi: ");
  EXPECT_EQ(game.players[1].money(), 0u);
  EXPECT_EQ(game.players[0].money(), 51u);
}

TEST_F(Sponsoring, EveryGiftIsItsOwnRecordUntilTheListIsShown) {
  EXPECT_EQ(sponsor("1\n10\n"), ActionResult::Completed);
  EXPECT_EQ(sponsor("1\n15\n"), ActionResult::Completed);

  const std::vector<Sponsorship>& records = game.players[0].sponsors();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].amount, 10u);
  EXPECT_EQ(records[0].sponsor, 2u);
  EXPECT_EQ(records[1].amount, 15u);
  EXPECT_EQ(records[1].sponsor, 2u);
  EXPECT_EQ(game.players[0].money(), 75u);
  EXPECT_EQ(game.players[1].money(), 25u);

  StringOutput shown;
  // The two records of 10 and 15 from Bertta print as one indented line with their sum, 25.
  game.players[0].printSponsorList(shown, game.players);
  EXPECT_EQ(shown.str(), "    2. Bertta (25 e)\n");
}

}  // namespace
}  // namespace rerizev
