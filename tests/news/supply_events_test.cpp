#include "news/supply_events.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/random.hpp"
#include "console/string_io.hpp"
#include "engine/play_turn.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::kMarketTop;
using testing::ScriptedConsole;

// The names the newspaper can bring, in the order of their draw 1 to 10.
constexpr std::string_view kNewNames[] = {
    "Kaivinkone", "Sirkkeli",    "Nuppineula", "Veturi",      "Vesilasi",
    "Tietokone",  "Vauvaistuin", "Ompelukone", "Omakotitalo", "Nojatuoli"};

std::string arrivalText(std::string_view name, std::uint32_t price) {
  return cp850("    Markkinoille tulee uusi esine, " + std::string(name) + ". \n" +
               "    Hintaa sillä on " + std::to_string(price) + " euroa. \n" +
               "    Kunnanvaltuusto juhlistaa uutta esinettä ilotulituksella ja \n"
               "    parilla vapaapäivällä. \n");
}

// The raw draw that follows the first `draws` of the seed.
std::uint32_t drawAfter(std::uint32_t seed, int draws) {
  seedRandom(seed);
  for (int i = 0; i < draws; ++i) nextRandomDraw();
  return nextRandomDraw();
}

// The game's last unit is a market unit of `name` at the given prices, and
// the game holds `units` units in all.
void expectNewMarketUnit(const Game& game, std::size_t units, std::string_view name,
                         std::uint32_t floor, std::uint32_t price, std::uint32_t ceiling) {
  ASSERT_EQ(game.units().size(), units);
  const Unit& added = game.units().back();
  EXPECT_EQ(game.kindOf(added).name(), name);
  EXPECT_EQ(game.kindOf(added).priceFloor(), floor);
  EXPECT_EQ(game.kindOf(added).price(), price);
  EXPECT_EQ(game.kindOf(added).priceCeiling(), ceiling);
  EXPECT_EQ(added.owner, 0u);
}

TEST(NewItemArrives, DrawsAgainUntilItFindsTheOneNameTheGameLacks) {
  // Nine of the ten names exist, draw i at prices i, 10 + i, 100 + i; only
  // Veturi (draw 4) is missing. Vesilasi's one unit is owned, and still counts.
  Game game;
  game.addPlayer("Aino");
  for (std::uint32_t draw = 1; draw <= 10; ++draw) {
    if (draw != 4)
      game.addItem(std::string(kNewNames[draw - 1]), draw, 100 + draw, 10 + draw);
  }
  game.setOwner(3, 1);
  ASSERT_EQ(game.kindOf(game.units()[3]).name(), "Vesilasi");
  const std::uint32_t following = drawAfter(32, 2);

  StringOutput out;
  seedRandom(32);  // draws Vesilasi, then Veturi
  newItemArrives(game, out);

  EXPECT_EQ(out.str(), arrivalText("Veturi", 100));
  expectNewMarketUnit(game, 10, "Veturi", 50, 100, 1000);
  EXPECT_EQ(nextRandomDraw(), following);
}

TEST(NewItemArrives, BringsEachKindOfItsTableWithTheKindsOwnPrices) {
  struct Row {
    std::string_view name;
    std::uint32_t floor, price, ceiling;
  };
  const Row table[] = {
      {"Kaivinkone", 1000, 2000, 10000},
      {"Sirkkeli", 10, 500, 10000},
      {"Nuppineula", 1, 2, 3},
      {"Veturi", 50, 100, 1000},
      {"Vesilasi", 5, 6, 7},
      {"Tietokone", 100, 1000, 2000},
      {"Vauvaistuin", 5, 10, 1000},
      {"Ompelukone", 1, 50, 1000},
      {"Omakotitalo", 5000, 10000, 100000},
      {"Nojatuoli", 10, 100, 1000},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(row.name));
    // Every other name of the table exists, at prices none of the rows has,
    // so the draws end at this row whatever the seed.
    Game game;
    for (const Row& other : table) {
      if (other.name != row.name) game.addItem(std::string(other.name), 7, 77, 17);
    }

    StringOutput out;
    seedRandom(5);
    newItemArrives(game, out);

    EXPECT_EQ(out.str(), arrivalText(row.name, row.price));
    expectNewMarketUnit(game, 10, row.name, row.floor, row.price, row.ceiling);
  }
}

TEST(NewItemArrives,
     WithAllTenNamesPresentAddsAUnitOfTheLastDrawnKindAtItsCurrentPrices) {
  // Draw i at prices i, 10 + i, 100 + i, none of them the table's own.
  Game game;
  for (std::uint32_t draw = 1; draw <= 10; ++draw) {
    game.addItem(std::string(kNewNames[draw - 1]), draw, 100 + draw, 10 + draw);
  }
  const std::uint32_t following = drawAfter(1, 100);

  StringOutput out;
  seedRandom(1);  // the 100th draw is 9, the first 6
  newItemArrives(game, out);

  EXPECT_EQ(out.str(), arrivalText("Omakotitalo", 19));
  expectNewMarketUnit(game, 11, "Omakotitalo", 9, 19, 109);
  EXPECT_EQ(nextRandomDraw(), following);
}

TEST(MayorAddsUnits, AppendsAsManyMarketUnitsAsItAnnouncesAtTheKindsPrices) {
  Game game;
  game.addPlayer("Aino");
  game.addItem("Kampa", 1, 25, 17);
  game.addItem("Viivain", 5, 100, 50);
  game.setOwner(0, 1);

  StringOutput out;
  seedRandom(36);  // Kampa, then 6
  mayorAddsUnits(game, out);

  EXPECT_EQ(out.str(), cp850("    Kunnanjohtaja tykkää niin valtavasti esineestä Kampa,\n"
                             "    että laittaa niitä 6 lisää markkinoille. \n"));
  ASSERT_EQ(game.units().size(), 8u);
  EXPECT_EQ(game.kindOf(game.units()[1]).name(), "Viivain");
  for (std::size_t i = 2; i < game.units().size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "unit " << i);
    EXPECT_EQ(game.kindOf(game.units()[i]).name(), "Kampa");
    EXPECT_EQ(game.kindOf(game.units()[i]).priceFloor(), 1u);
    EXPECT_EQ(game.kindOf(game.units()[i]).price(), 17u);
    EXPECT_EQ(game.kindOf(game.units()[i]).priceCeiling(), 25u);
    EXPECT_EQ(game.units()[i].owner, 0u);
  }
}

// The market table as the round opening shows it, with the empty line after it.
std::string marketTable(std::initializer_list<std::string> rows) {
  std::string table = kMarketTop;
  for (const std::string& row : rows) table += row;
  return table + "\n";
}

std::string marketRow(const std::string& name, std::uint32_t count, std::uint32_t price,
                      std::uint32_t floor, std::uint32_t ceiling) {
  const auto padded = [](const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
  };
  return "    " + padded(name, 21) + padded(std::to_string(count), 15) +
         padded(std::to_string(price), 10) + std::to_string(floor) + " - " +
         std::to_string(ceiling) + "\n";
}

TEST(NewItemArrives, NewKindJoinsTheMarketAtItsEndFromTheNextTurnOn) {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer("Eero");
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Viivain", 5, 100, 50);
  game.start(GameSettings{});
  // Aino's issue: slot 12, Nuppineula. Eero's: slot 21, kind 2 (from 0).
  seedRandom(2990);

  ScriptedConsole first("\n1\n\n");  // continue, read the paper, the key
  ASSERT_TRUE(playTurn(game, first.console()));
  EXPECT_NE(first.output().find(marketTable(
                {marketRow("Kampa", 1, 20, 1, 25), marketRow("Viivain", 1, 50, 5, 100)})),
            std::string::npos)
      << first.output();
  EXPECT_NE(first.output().find("uusi esine, Nuppineula. \n"), std::string::npos);
  ASSERT_EQ(game.itemKinds.size(), 3u);
  EXPECT_EQ(game.itemKinds.back().name(), "Nuppineula");

  // In Eero's turn a one-kind event can already pick it.
  ScriptedConsole second("1\n\n");
  ASSERT_TRUE(playTurn(game, second.console()));
  EXPECT_NE(second.output().find("    Esineen Nuppineula hinta\n"), std::string::npos)
      << second.output();

  ScriptedConsole third("L\n");  // the next round's opening, then stop
  EXPECT_FALSE(playTurn(game, third.console()));
  EXPECT_NE(third.output().find(marketTable({marketRow("Kampa", 1, 20, 1, 25),
                                             marketRow("Viivain", 1, 50, 5, 100),
                                             marketRow("Nuppineula", 1, 3, 1, 3)})),
            std::string::npos)
      << third.output();
}

}  // namespace
}  // namespace rerizev
