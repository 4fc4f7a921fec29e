#include "news/price_events.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.hpp"
#include "console/string_io.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using PriceEvent = void (*)(Game&, Output&);

std::vector<std::uint32_t> prices(const Game& game) {
  std::vector<std::uint32_t> result;
  for (const Unit& unit : game.units()) result.push_back(game.kindOf(unit).price());
  return result;
}

TEST(PriceEvents, AllUnitsMoveByTheAnnouncedAmountWithinTheirBounds) {
  // Lamppu 98 and Kuppi 5 under a ceiling of 100; Lusikka 6 over a floor of 1,
  // Tuoli 30 over a floor of 25.
  struct Case {
    PriceEvent event;
    std::uint32_t seed;  // draws the amount in the line
    std::string_view line;
    std::vector<std::uint32_t> after;
  };
  const Case cases[] = {
      {pricesRise,
       5,
       "    Kaikkien esineiden hinnat nousevat 7 euroa.\n",
       {100, 12, 13, 37}},
      {pricesCrash,
       29,
       "    Hintaromahdus! Kaikkien esineiden hinnat laskevat 10 euroa.\n",
       {88, 1, 1, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Game game;
    game.addItem("Lamppu", 1, 100, 98);
    game.addItem("Kuppi", 1, 100, 5);
    game.addItem("Lusikka", 1, 50, 6);
    game.addItem("Tuoli", 25, 80, 30);
    StringOutput out;
    seedRandom(c.seed);
    c.event(game, out);
    EXPECT_EQ(out.str(), cp850(c.line));
    EXPECT_EQ(prices(game), c.after);
  }
}

TEST(PriceEvents, KindAlreadyAtItsBoundAnnouncesItsTextAndStaysThere) {
  // One kind, Kampa, floor 1 and ceiling 25. At a bound the one-kind moves
  // draw their amount from 0 to 1 and change nothing.
  struct Case {
    PriceEvent event;
    std::uint32_t price;
    std::uint32_t seed;  // the kind, then the amount in the text
    std::string_view text;
  };
  const Case cases[] = {
      {presidentRaisesPrice, 25, 1,
       "    Presidentti on huolissaan tuotteen Kampa myynnistä. \n"
       "    Niinpä hän korottaa sen hintaa 0 eurolla. \n"},
      {presidentRaisesPrice, 25, 2,
       "    Presidentti on huolissaan tuotteen Kampa myynnistä. \n"
       "    Niinpä hän korottaa sen hintaa 1 eurolla. \n"},
      {ministerLowersPrice, 1, 1,
       "    Valtionvarainministeri päättää alentaa esineen Kampa\n"
       "    hintaa 0 eurolla. \n"},
      {ministerLowersPrice, 1, 2,
       "    Valtionvarainministeri päättää alentaa esineen Kampa\n"
       "    hintaa 1 eurolla. \n"},
      {priceToFloor, 1, 1,
       "    ERITYISEN PAHA LAMA!!!!!!!!!!!!! \n"
       "    Esineen Kampa hinta\n"
       "    romahtaa pohjalukemiin!!! \n"},
      {priceToCeiling, 25, 1,
       "    VOI VALTAVAA!!!!!!!!!!!!! \n"
       "    Esineen Kampa hinta\n"
       "    hujahtaa maksimilukemaan!!! \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game game;
    game.addItem("Kampa", 1, 25, c.price);
    game.addItem("Kampa", 1, 25, c.price);
    StringOutput out;
    seedRandom(c.seed);
    c.event(game, out);
    EXPECT_EQ(out.str(), cp850(c.text));
    EXPECT_EQ(prices(game), (std::vector<std::uint32_t>{c.price, c.price}));
  }
}

TEST(PriceEvents, UnitsOwnedByPlayersMoveWithTheMarketUnitsOfTheirKind) {
  // Kampa (1 to 25, price 20): one unit in the market, one of Aino's, one of
  // Eero's. Viivain (5 to 100, price 50): one of Aino's.
  struct Case {
    PriceEvent event;
    std::uint32_t seed;  // the numbers in the comment
    std::uint32_t kampa, viivain;
  };
  const Case cases[] = {
      {pricesRise, 10, 23, 53},            // a = 3
      {pricesCrash, 18, 16, 46},           // a = 4
      {presidentRaisesPrice, 28, 22, 50},  // Kampa, a = 2
      {ministerLowersPrice, 16, 1, 50},    // Kampa, a = 19
      {priceToFloor, 2, 1, 50},            // Kampa
      {priceToCeiling, 2, 25, 50},         // Kampa
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    Game game;
    game.addPlayer("Aino");
    game.addPlayer("Eero");
    game.addItem("Kampa", 1, 25, 20);
    game.addItem("Kampa", 1, 25, 20);
    game.addItem("Viivain", 5, 100, 50);
    game.addItem("Kampa", 1, 25, 20);
    game.setOwner(1, 1);
    game.setOwner(2, 1);
    game.setOwner(3, 2);
    StringOutput out;
    seedRandom(c.seed);
    c.event(game, out);
    EXPECT_EQ(prices(game),
              (std::vector<std::uint32_t>{c.kampa, c.kampa, c.viivain, c.kampa}));
    EXPECT_EQ(game.holdingsValueOf(1), c.kampa + c.viivain);
    EXPECT_EQ(game.holdingsValueOf(2), c.kampa);
  }
}

}  // namespace
}  // namespace rerizev
