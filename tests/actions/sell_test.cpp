/*
 * Tests selling. sellItems takes the seller's holdings from collectOwnedItems, lists each held
 * name with its price and count, asks for a name and then for a quantity within the sell limit,
 * pays the price per unit, and hands the units back to owner 0. Units are added one by one through
 * Selling::addUnits, so ownersOf lists one owner per unit in insertion order and shows exactly
 * which units changed hands. The last test then runs buyItems to show that a sold unit can be
 * bought by the next player.
 */
#include "actions/sell.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actions/buy.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using testing::ownersOf;
using testing::ScriptedConsole;

// Two players; the second is in turn and holds units of its own while the
// first holds lamps too, so a sale that confuses owners shows.
class Selling : public ::testing::Test {
 protected:
  Selling() : game(gameWith({"Aino", "Bertta"})) { game.turn = 2; }

  // Each unit is its own item, so the new one has the last index and setOwner can mark it at once.
  // Owner 0 is the market and players are numbered from 1.
  void addUnits(std::string_view name, std::uint32_t price, int count,
                std::uint32_t owner) {
    for (int i = 0; i < count; ++i) {
      game.addItem(std::string(name), 1, 1000, price);
      game.setOwner(game.units().size() - 1, owner);
    }
  }

  // Sells over the answers from the holdings as the turn would copy them.
  ActionResult sell(std::string_view answers) {
    ScriptedConsole scripted(answers);
    const ActionResult result =
        sellItems(game, scripted.console(), collectOwnedItems(game, game.turn));
    output = scripted.output();
    return result;
  }

  Game game;
  std::string output;
};

TEST_F(Selling, IsRefusedWhenTheSellerOwnsNothing) {
  addUnits("Lamppu", 30, 2, 1);
  addUnits("Kampa", 3, 2, 0);

  EXPECT_EQ(sell(""), ActionResult::ShowMenuAgain);

  EXPECT_EQ(output, cp850("VIRHE: Sinulla ei ole esineitä, joita voisit myydä. \n"));
  EXPECT_EQ(ownersOf(game), (std::vector<std::uint32_t>{1, 1, 0, 0}));
  EXPECT_EQ(game.players[0].money(), 50u);
  EXPECT_EQ(game.players[1].money(), 50u);
}

TEST_F(Selling, SellLimitBindsAndEmptyAnswerSellsTheFirstUnitsBackToTheMarket) {
  addUnits("Lamppu", 30, 1, 1);
  addUnits("Lamppu", 30, 12, 2);
  addUnits("Kampa", 3, 1, 0);
  game.players[1].pay(80);  // 50 from the money, 30 as debt

  // A single name held: it is chosen without a question.
  EXPECT_EQ(sell("11\n\n"), ActionResult::Completed);

  // 11 is above the sell limit of 10 and is refused. The empty answer then sells the full 10,
  // paying 10 * 30 = 300 into money that the payment of 80 had left at 0.
  EXPECT_EQ(output, cp850("Valitse esine, jonka haluat myydä. \n"
                          "1: Lamppu, 30 euroa/kpl (12 kpl)\n"
                          "Montako kappaletta haluat myydä kyseistä esinettä (1 - 10)?\n"
                          "Valintasi: VIRHE: Valinta pitää olla välillä 1 - 10.\n"
                          "Valintasi: "));
  EXPECT_EQ(game.players[1].money(), 300u);
  EXPECT_EQ(game.players[1].debt(), 30u);  // proceeds do not repay the debt
  EXPECT_EQ(game.players[0].money(), 50u);
  // The seller's first ten lamps, indices 1 to 10, go back to owner 0. The last two stay with
  // player 2, and the first player's lamp at index 0 is untouched.
  EXPECT_EQ(ownersOf(game),
            (std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0}));
}

TEST_F(Selling, SellsOneUnitWithoutAQuantityQuestion) {
  struct Case {
    const char* what;
    std::uint32_t maxSell;
    int lampsHeld;
    std::vector<std::uint32_t> ownersAfter;
  };
  const Case cases[] = {
      {"one unit of the name held", 10, 1, {2, 2, 0}},
      {"sell limit 1", 1, 3, {2, 2, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = gameWith({"Aino", "Bertta"});
    game.turn = 2;
    game.players[1].setMoney(50);
    game.maxSell = c.maxSell;
    addUnits("Kampa", 3, 2, 2);
    // Kampa is added first, so the lamps are name 2 in the list. One lamp at 30 euros takes the
    // money from 50 to 80, and with limit 1 only the first lamp, index 2, changes owner.
    addUnits("Lamppu", 30, c.lampsHeld, 2);

    // The answer names the kind; a quantity question would end the input.
    EXPECT_EQ(sell("2\n"), ActionResult::Completed);

    EXPECT_EQ(output, cp850("Valitse esine, jonka haluat myydä. \n"
                            "1: Kampa, 3 euroa/kpl (2 kpl)\n"
                            "2: Lamppu, 30 euroa/kpl (" +
                            std::to_string(c.lampsHeld) +
                            " kpl)\n"
                            "Valintasi: "));
    EXPECT_EQ(game.players[1].money(), 80u);
    EXPECT_EQ(ownersOf(game), c.ownersAfter);
  }
}

TEST_F(Selling, SoldUnitsCanBeBoughtByTheNextPlayer) {
  addUnits("Lamppu", 30, 1, 2);

  // The seller holds one name with one unit, so neither question is asked and empty input is
  // enough.
  EXPECT_EQ(sell(""), ActionResult::Completed);
  game.advanceTurn();
  ScriptedConsole scripted("");
  // The listed lamp is bought with no answer given. 30 of the first player's 50 euros move, and
  // owner 1 shows that the lamp went to the buyer.
  EXPECT_EQ(buyItems(game, scripted.console()), ActionResult::Completed);

  EXPECT_EQ(scripted.output(),
            "Esineet, joita voit ostaa: \n"
            "1: Lamppu, 30 euroa/kpl (1 kpl)\n");
  EXPECT_EQ(ownersOf(game), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(game.players[0].money(), 20u);
  EXPECT_EQ(game.players[1].money(), 80u);
}

}  // namespace
}  // namespace rerizev
