// The newspaper in English: the special issue's screen and a few of its
// events, each on a seed that draws a known event and known numbers, the
// expected text written from the catalogue's English; the new item comes
// with its English name and is added under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/language.hpp"
#include "console/random.hpp"
#include "news/newspaper.hpp"
#include "support/game_script.hpp"

namespace rerizev {
namespace {

// Two players, Kampa (price 20 in 1-25, two units of Aino's and one in the
// market) and Viivain (price 50 in 5-100, one of Eero's and one in the
// market); names the players typed stay as typed.
Game smallWorld() {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer("Eero");
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Viivain", 5, 100, 50);
  game.addItem("Viivain", 5, 100, 50);
  game.setOwner(0, 1);
  game.setOwner(1, 1);
  game.setOwner(3, 2);
  game.start(GameSettings{});
  return game;
}

std::string englishIssue(std::uint32_t seed, Game& game) {
  testing::ScriptedConsole scripted("\n");
  scripted.console().out().setLanguage(*findLanguage("en"));
  seedRandom(seed);
  readNewspaper(game, scripted.console());
  return scripted.output();
}

TEST(EnglishNewspaper, ShowsTheIssueScreenAroundTheEvent) {
  Game game = smallWorld();
  const std::string rule(73, '-');
  // Slot 14, then a rise of 3 points on 10 %.
  EXPECT_EQ(englishIssue(38, game),
            "\n"
            "                   VASKELA GAZETTE SPECIAL EDITION!!!    \n" +
                rule + "\n\n" +
                "    Interest rates climb by 3%.\n"
                "    So the new interest rate is 13%. \n"
                "\n" +
                rule + "\n\nPress any key to continue . . . \n");
  EXPECT_EQ(game.interestRate, 13u);
}

TEST(EnglishNewspaper, SaysEachEventInEnglishWithTheSameNumbers) {
  struct Case {
    std::uint32_t seed;
    std::string_view text;
  };
  const Case cases[] = {
      {146, "    The prices of all items rise by 7 EUR.\n"},
      {331, "    Price crash! The prices of all items fall by 10 EUR.\n"},
      {49,
       "    The President is worried about the sales of Kampa. \n"
       "    So the President raises its price by 3 EUR. \n"},
      {3309,
       "    The Minister of Finance decides to cut the price of Kampa\n"
       "    by 1 EUR. \n"},
      {1328,
       "    Farmer Eino Pöllö is worried that the game is too short. \n"
       "    So he raises the winning sum by 100 EUR. \n"
       "    The new sum to reach is therefore 1100 EUR."},
      {176,
       "    A new item comes on the market: Drawing pin. \n"
       "    Its price is 2 EUR. \n"
       "    The town council celebrates the new item with fireworks and \n"
       "    a couple of days off. \n"},
      {4010,
       "    The Ministry of Finance proposes larger buying and selling limits. \n"
       "    After negotiations, the following solution is reached: \n"
       "    From now on you can buy up to 13 units of an item at a time\n"
       "    and sell up to 17 units at a time. \n"
       "    So off you go on a shopping spree!!\n"},
      {311,
       "    The Ministry of Finance is pleased with player 2. Eero,\n"
       "    and gives them 55 EUR, cash in hand! \n"},
      {1150,
       "    The town hall secretary gives every sponsor 20 EUR \n"
       "    in cold hard cash!!!\n"},
      {35, "    There is no sign of the Vaskela Gazette's journalists. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    Game game = smallWorld();
    const std::string output = englishIssue(c.seed, game);
    const std::string event = testing::cp850(std::string(c.text) + "\n");
    EXPECT_NE(output.find("\n\n" + event + std::string(73, '-')), std::string::npos)
        << output;
  }
}

TEST(EnglishNewspaper, AddsTheNewItemUnderItsEnglishName) {
  Game game = smallWorld();
  englishIssue(176, game);
  EXPECT_TRUE(game.hasItemNamed("Drawing pin"));
  EXPECT_FALSE(game.hasItemNamed("Nuppineula"));
}

}  // namespace
}  // namespace rerizev
