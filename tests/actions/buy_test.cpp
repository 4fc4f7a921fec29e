#include "actions/buy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "setup/catalogue.hpp"
#include "support/game_fixtures.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::gameWith;
using testing::ownersOf;
using testing::ScriptedConsole;

// A started game with the given players; the market is filled by each test.
class Buying : public ::testing::Test {
 protected:
  void startWith(const std::vector<std::string>& names, GameSettings settings = {}) {
    game = gameWith(names, settings);
  }

  // Runs the purchase over the answers; the output is kept in `output`.
  ActionResult buy(std::string_view answers) {
    ScriptedConsole scripted(answers);
    const ActionResult result = buyItems(game, scripted.console());
    output = scripted.output();
    return result;
  }

  std::uint32_t ownedBy(std::uint32_t owner, std::string_view name) const {
    std::uint32_t count = 0;
    for (const Unit& unit : game.units()) {
      if (unit.owner == owner && game.kindOf(unit).name() == name) ++count;
    }
    return count;
  }

  Game game;
  std::string output;
};

std::string defaultOffer() {
  return cp850(
      "Esineet, joita voit ostaa: \n"
      "1: Viivotin, 5 euroa/kpl (10 kpl)\n"
      "2: Kampa, 3 euroa/kpl (10 kpl)\n"
      "3: Kirja, 5 euroa/kpl (10 kpl)\n"
      "4: Tuoli, 30 euroa/kpl (5 kpl)\n"
      "5: Pallo, 10 euroa/kpl (5 kpl)\n"
      "Valintasi: ");
}

TEST_F(Buying, OffersTheAffordableDefaultKindsAndGivesTheFirstUnitsInMarketOrder) {
  startWith({"Aino"});
  addDefaultCatalogue(game);

  EXPECT_EQ(buy("2\n3\n"), ActionResult::Completed);

  // The buy limit of 10 binds before the money, which would allow 16 combs.
  EXPECT_EQ(output,
            defaultOffer() + cp850("Montako kappaletta haluat ostaa kyseistä esinettä "
                                   "(1 - 10)?\n"
                                   "Valintasi: "));
  EXPECT_EQ(game.players[0].money(), 41u);
  EXPECT_EQ(game.players[0].debt(), 0u);
  // Combs are the second of every triple of the first thirty units.
  std::vector<std::uint32_t> expected(game.units().size(), 0);
  expected[1] = expected[4] = expected[7] = 1;
  EXPECT_EQ(ownersOf(game), expected);
}

TEST_F(Buying, EmptyQuantityBuysTheBuyLimit) {
  startWith({"Aino"});
  addDefaultCatalogue(game);

  EXPECT_EQ(buy("2\n\n"), ActionResult::Completed);

  EXPECT_EQ(ownedBy(1, "Kampa"), 10u);
  EXPECT_EQ(game.players[0].money(), 20u);
}

TEST_F(Buying, ChairThatOnlyTheMoneyAllowsOnceIsBoughtWithoutAQuantityQuestion) {
  startWith({"Aino"});
  addDefaultCatalogue(game);

  // No answer after the choice: a quantity question would end the input.
  EXPECT_EQ(buy("4\n"), ActionResult::Completed);

  EXPECT_EQ(output, defaultOffer());
  EXPECT_EQ(game.players[0].money(), 20u);
  std::vector<std::uint32_t> expected(game.units().size(), 0);
  expected[30] = 1;  // the first chair follows the thirty small units
  EXPECT_EQ(ownersOf(game), expected);
}

TEST_F(Buying, MoneyLimitsTheQuantityForTheBuyerInTurn) {
  startWith({"Aino", "Bertta"});
  game.addItem("Lamppu", 50, 150, 100);
  game.setOwner(game.units().size() - 1,
                1);  // not in the market: neither listed nor bought
  for (int i = 0; i < 7; ++i) game.addItem("Lamppu", 50, 150, 100);
  for (int i = 0; i < 2; ++i) game.addItem("Auto", 400, 900, 500);
  game.turn = 2;
  game.players[1].setMoney(450);

  // 5 lies within the seven units shown but above what 450 euros can pay.
  EXPECT_EQ(buy("5\n\n"), ActionResult::Completed);

  // The one affordable name is chosen without a question.
  EXPECT_EQ(output, cp850("Esineet, joita voit ostaa: \n"
                          "1: Lamppu, 100 euroa/kpl (7 kpl)\n"
                          "Montako kappaletta haluat ostaa kyseistä esinettä (1 - 4)?\n"
                          "Valintasi: VIRHE: Valinta pitää olla välillä 1 - 4.\n"
                          "Valintasi: "));
  EXPECT_EQ(game.players[1].money(), 50u);
  EXPECT_EQ(game.players[1].debt(), 0u);
  EXPECT_EQ(game.players[0].money(), 50u);
  EXPECT_EQ(ownersOf(game), (std::vector<std::uint32_t>{1, 2, 2, 2, 2, 0, 0, 0, 0, 0}));
}

TEST_F(Buying, MoneyExactlyThePriceBuysOneUnitWithoutAnyQuestion) {
  startWith({"Aino"}, GameSettings{.startMoney = 30});
  for (int i = 0; i < 5; ++i) game.addItem("Tuoli", 5, 100, 30);
  game.addItem("Televisio", 100, 1000, 200);

  // No input at all: any question would end it.
  EXPECT_EQ(buy(""), ActionResult::Completed);

  EXPECT_EQ(output, cp850("Esineet, joita voit ostaa: \n"
                          "1: Tuoli, 30 euroa/kpl (5 kpl)\n"));
  EXPECT_EQ(game.players[0].money(), 0u);
  EXPECT_EQ(game.players[0].debt(), 0u);
  EXPECT_EQ(ownersOf(game), (std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0}));
}

TEST_F(Buying, IsRefusedWhenNothingInTheMarketIsAffordable) {
  struct Case {
    const char* what;
    std::uint32_t money;
    bool marketSoldOut;
  };
  const Case cases[] = {
      {"money below the cheapest unit", 2, false},
      {"every unit owned", 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = Game{};
    startWith({"Aino", "Bertta"});
    game.addItem("Kampa", 1, 25, 3);
    game.addItem("Kirja", 1, 25, 5);
    if (c.marketSoldOut) {
      for (std::size_t i = 0; i < game.units().size(); ++i) game.setOwner(i, 2);
    }
    game.players[0].setMoney(c.money);
    const std::vector<std::uint32_t> ownersBefore = ownersOf(game);

    EXPECT_EQ(buy(""), ActionResult::ShowMenuAgain);

    EXPECT_EQ(output, cp850("VIRHE: Et voi ostaa mitään esinettä. \n"));
    EXPECT_EQ(game.players[0].money(), c.money);
    EXPECT_EQ(game.players[0].debt(), 0u);
    EXPECT_EQ(ownersOf(game), ownersBefore);
    EXPECT_EQ(game.turn, 1u);
  }
}

// Several units of a price near the top of 32 bits: the product of units and
// price must not wrap below the money and let the buyer take more than it
// can pay.
TEST_F(Buying, NeverTakesMoreUnitsThanTheMoneyPaysWhenTheProductExceeds32Bits) {
  struct Case {
    std::uint32_t price;
    std::uint32_t mostUnits;
    std::string expectedOutput;
  };
  const Case cases[] = {
      {2147483648u, 1,
       "Esineet, joita voit ostaa: \n"
       "1: Timantti, 2147483648 euroa/kpl (5 kpl)\n"},
      {1431655766u, 2,
       cp850("Esineet, joita voit ostaa: \n"
             "1: Timantti, 1431655766 euroa/kpl (5 kpl)\n"
             "Montako kappaletta haluat ostaa kyseistä esinettä (1 - 2)?\n"
             "Valintasi: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    game = Game{};
    startWith({"Aino"});
    for (int i = 0; i < 5; ++i) game.addItem("Timantti", 1, 4294967295u, c.price);
    game.players[0].setMoney(4294967295u);

    EXPECT_EQ(buy("\n"), ActionResult::Completed);

    EXPECT_EQ(output, c.expectedOutput);
    EXPECT_EQ(ownedBy(1, "Timantti"), c.mostUnits);
    EXPECT_EQ(game.players[0].money(), 4294967295u - c.mostUnits * c.price);
    EXPECT_EQ(game.players[0].debt(), 0u);
  }
}

}  // namespace
}  // namespace rerizev
