// The newspaper in English: the special edition's screen and its events,
// each on a seed that draws a known event and known numbers, the expected
// text written from the catalogue's English: players named by name alone,
// items' names in sentences that read right with any name, changes of the
// interest rate in percentage points, one point or several. The new item
// comes with its English name and is added under it, and a custom item
// named like the table's item of the other language blocks nothing.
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

std::string issue(std::uint32_t seed, Game& game, const Language& language) {
  testing::ScriptedConsole scripted("\n");
  scripted.console().out().setLanguage(language);
  seedRandom(seed);
  readNewspaper(game, scripted.console());
  return scripted.output();
}

const Language& english() { return *findLanguage("en"); }

TEST(EnglishNewspaper, ShowsTheIssueScreenAroundTheEvent) {
  Game game = smallWorld();
  const std::string rule(73, '-');
  // Slot 14, then a rise of 3 points on 10 %.
  EXPECT_EQ(issue(38, game, english()),
            "\n"
            "                   VASKELA GAZETTE SPECIAL EDITION!!!    \n" +
                rule + "\n\n" +
                "    The interest rate goes up by 3 percentage points.\n"
                "    The new interest rate is 13%. \n"
                "\n" +
                rule + "\n\nPress any key to continue . . . \n");
  EXPECT_EQ(game.interestRate, 13u);
}

TEST(EnglishNewspaper, SaysEachEventInEnglishWithTheSameNumbers) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t interestRate;
    std::string_view text;
  };
  const Case cases[] = {
      {146, 10, "    The prices of all items go up by 7 EUR.\n"},
      {331, 10, "    Price crash! The prices of all items go down by 10 EUR.\n"},
      {49, 10,
       "    The President is worried about Kampa sales. \n"
       "    By order of the President, the price goes up by 3 EUR. \n"},
      {3309, 10,
       "    The Minister of Finance decides to cut Kampa prices\n"
       "    by 1 EUR. \n"},
      {17, 10,
       "    AN ESPECIALLY NASTY SLUMP!!!!!!!!!!!!! \n"
       "    Viivain prices\n"
       "    crash to rock bottom!!! \n"},
      {21, 10,
       "    HOLY MOLY!!!!!!!!!!!!! \n"
       "    Viivain prices\n"
       "    shoot through the roof!!! \n"},
      {1328, 10,
       "    Farmer Eino Pöllö is worried that the game will be over too soon. \n"
       "    So he raises the winning sum by 100 EUR. \n"
       "    The new winning sum is 1100 EUR."},
      {176, 10,
       "    New on the market: Drawing pin! \n"
       "    It sells for 2 EUR. \n"
       "    The town council celebrates the new item with fireworks and \n"
       "    a couple of days off. \n"},
      // One percentage point, and none when the rate can go no lower.
      {1, 10,
       "    The interest rate goes up by 1 percentage point.\n"
       "    The new interest rate is 11%. \n"},
      {3, 10,
       "    The interest rate goes down by 2 percentage points.\n"
       "    The new interest rate is 8%. \n"},
      {3, 1,
       "    The interest rate goes down by 0 percentage points.\n"
       "    The new interest rate is 1%. \n"},
      {4010, 10,
       "    The Ministry of Finance proposes higher limits on buying and selling. \n"
       "    After long negotiations, the parties agree as follows: \n"
       "    From now on you may buy up to 13 units at a time\n"
       "    and sell up to 17 units at a time. \n"
       "    So let the shopping spree begin!!\n"},
      {9, 10,
       "    From now on you may borrow up to 1406 EUR. \n"
       "    So go ahead and run up some debt. \n"},
      {13, 10,
       "    The slump hits! All Kampa owners\n"
       "    must pay 4 EUR extra for every unit they own. \n"
       "    Complaints may be taken straight to the town hall. \n"},
      {15, 10,
       "    HOORAY HOORAY YES YES WOW WOW WHEE YIPPEE YAHOO HA HA WHOOPEE! \n"
       "    All Kampa owners\n"
       "    get 4 EUR extra for every unit they own! \n"
       "    Complaints may be taken straight to the town hall. \n"},
      // The player by name alone, where Finnish writes the seat's label.
      {311, 10,
       "    The Ministry of Finance is so pleased with Eero\n"
       "    that it hands over 55 EUR in cash! \n"},
      {25, 10,
       "    The mayor is such a huge Viivain fan\n"
       "    that 6 more units go on the market. \n"},
      {1150, 10,
       "    The town hall secretary gives every sponsor 20 EUR \n"
       "    in cold hard cash!!!\n"},
      {35, 10, "    Nobody has seen the Vaskela Gazette's reporters. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    Game game = smallWorld();
    game.interestRate = c.interestRate;
    const std::string output = issue(c.seed, game, english());
    const std::string event = testing::cp850(std::string(c.text) + "\n");
    EXPECT_NE(output.find("\n\n" + event + std::string(73, '-')), std::string::npos)
        << output;
  }
}

TEST(EnglishNewspaper, AddsTheNewItemUnderItsEnglishName) {
  Game game = smallWorld();
  issue(176, game, english());
  EXPECT_TRUE(game.hasItemNamed("Drawing pin"));
  EXPECT_FALSE(game.hasItemNamed("Nuppineula"));
}

// The one way the same game can differ between the languages: a custom
// item named "Vesilasi" is the table's Vesilasi in a Finnish game, so the
// newspaper draws another new item there, and just another name in an
// English game, which gets its Water glass.
TEST(EnglishNewspaper, ATableItemIsBlockedOnlyInItsOwnLanguage) {
  // Seed 211: a new item, the table's fifth row drawn first.
  Game inEnglish = smallWorld();
  inEnglish.addItem("Vesilasi", 1, 10, 5);
  EXPECT_NE(issue(211, inEnglish, english()).find("New on the market: Water glass!"),
            std::string::npos);
  EXPECT_EQ(inEnglish.itemKinds.size(), 4u);

  Game inFinnish = smallWorld();
  inFinnish.addItem("Vesilasi", 1, 10, 5);
  const std::string finnish = issue(211, inFinnish, kFinnish);
  EXPECT_EQ(finnish.find("uusi esine, Vesilasi."), std::string::npos) << finnish;
  ASSERT_EQ(inFinnish.itemKinds.size(), 4u);
  EXPECT_NE(inFinnish.itemKinds[3].name(), "Vesilasi");
  EXPECT_EQ(inFinnish.unitCount(2), 1u);
}

}  // namespace
}  // namespace rerizev
