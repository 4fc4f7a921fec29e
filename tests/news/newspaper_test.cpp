#include "news/newspaper.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::cp850;
using testing::kPause;
using testing::ScriptedConsole;

// The whole screen of one issue around the event's own text, which ends its
// last line (or leaves it open, for the winning sum).
std::string issueScreen(std::string_view eventText) {
  const std::string rule(73, '-');
  return "\n                     VASKELALEHDEN ERIKOISNUMERO!!!    \n" + rule + "\n\n" +
         cp850(eventText) + "\n" + rule + "\n\n" + kPause;
}

// Three players and two kinds, each kind partly owned, partly in the market:
//   Kampa   floor 1, ceiling 25, price 20: two units of Aino, one in the market;
//   Viivain floor 5, ceiling 100, price 50: one unit of Eero, one in the market.
// Eero has been sponsored twice by Aino, Ulla once by Eero.
Game worldOfThreePlayers() {
  Game game;
  game.addPlayer("Aino");
  game.addPlayer("Eero");
  game.addPlayer("Ulla");
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Kampa", 1, 25, 20);
  game.addItem("Viivain", 5, 100, 50);
  game.addItem("Viivain", 5, 100, 50);
  game.setOwner(0, 1);
  game.setOwner(1, 1);
  game.setOwner(3, 2);
  game.start(GameSettings{});
  game.players[1].receiveSponsorship(10, 1);
  game.players[1].receiveSponsorship(5, 1);
  game.players[2].receiveSponsorship(8, 2);
  game.players[0].setMoney(100);
  game.players[1].setMoney(200);
  game.players[2].setMoney(300);
  return game;
}

// The game in four short texts, so that a case names only what it changes
// and every other part is checked to be as it was.
struct World {
  // Per kind: price [floor-ceiling], units, owned units.
  std::string items = "Kampa 20 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)";
  // Per player: money/debt.
  std::string accounts = "Aino 100/0, Eero 200/0, Ulla 300/0";
  std::string rules = "sum 1000, rate 10, buy 10, sell 10, loan 1000";
  // Per player: the sponsorship records, giver:amount.
  std::string sponsors = "Aino -, Eero 1:10 1:5, Ulla 2:8";
};

std::string describeItems(const Game& game) {
  std::string text;
  for (std::uint32_t k = 0; k < game.itemKinds.size(); ++k) {
    const ItemKind& kind = game.itemKinds[k];
    int owned = 0;
    for (const Unit& unit : game.units()) {
      if (unit.kind == k && unit.owner != 0) ++owned;
    }
    if (!text.empty()) text += ", ";
    text += kind.name() + " " + std::to_string(kind.price()) + " [" +
            std::to_string(kind.priceFloor()) + "-" +
            std::to_string(kind.priceCeiling()) + "] x" +
            std::to_string(game.unitCount(k)) + " (" + std::to_string(owned) + " owned)";
  }
  return text;
}

World describe(const Game& game) {
  World world;
  world.items = describeItems(game);
  world.accounts.clear();
  world.sponsors.clear();
  for (const Player& player : game.players) {
    if (!world.accounts.empty()) world.accounts += ", ";
    world.accounts += player.name() + " " + std::to_string(player.money()) + "/" +
                      std::to_string(player.debt());
    if (!world.sponsors.empty()) world.sponsors += ", ";
    world.sponsors += player.name();
    if (player.sponsors().empty()) world.sponsors += " -";
    for (const Sponsorship& record : player.sponsors()) {
      world.sponsors.append(" ").append(std::to_string(record.sponsor));
      world.sponsors.append(":").append(std::to_string(record.amount));
    }
  }
  world.rules = "sum " + std::to_string(game.winningSum) + ", rate " +
                std::to_string(game.interestRate) + ", buy " +
                std::to_string(game.maxBuy) + ", sell " + std::to_string(game.maxSell) +
                ", loan " + std::to_string(game.maxLoan);
  return world;
}

struct Issue {
  std::uint32_t slot;
  std::uint32_t seed;   // draws the slot, then the numbers in the comment
  std::uint32_t draws;  // how many numbers the issue draws, the slot included
  std::string_view text;
  World after;
};

// clang-format off
const Issue kIssues[] = {
    // a = 7: the ceiling stops Kampa at 25.
    {1, 146, 2, "    Kaikkien esineiden hinnat nousevat 7 euroa.\n",
     {.items = "Kampa 25 [1-25] x3 (2 owned), Viivain 57 [5-100] x2 (1 owned)"}},
    // a = 2.
    {2, 652, 2, "    Kaikkien esineiden hinnat nousevat 2 euroa.\n",
     {.items = "Kampa 22 [1-25] x3 (2 owned), Viivain 52 [5-100] x2 (1 owned)"}},
    // a = 10.
    {3, 331, 2, "    Hintaromahdus! Kaikkien esineiden hinnat laskevat 10 euroa.\n",
     {.items = "Kampa 10 [1-25] x3 (2 owned), Viivain 40 [5-100] x2 (1 owned)"}},
    // a = 2.
    {4, 45, 2, "    Hintaromahdus! Kaikkien esineiden hinnat laskevat 2 euroa.\n",
     {.items = "Kampa 18 [1-25] x3 (2 owned), Viivain 48 [5-100] x2 (1 owned)"}},
    // kind 1, a = random(1, 5) = 3.
    {5, 49, 3,
     "    Presidentti on huolissaan tuotteen Kampa myynnistä. \n"
     "    Niinpä hän korottaa sen hintaa 3 eurolla. \n",
     {.items = "Kampa 23 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // kind 2, a = random(1, 50) = 10.
    {6, 4920, 3,
     "    Presidentti on huolissaan tuotteen Viivain myynnistä. \n"
     "    Niinpä hän korottaa sen hintaa 10 eurolla. \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 60 [5-100] x2 (1 owned)"}},
    // kind 1, a = 5, the whole distance to the ceiling.
    {7, 666, 3,
     "    Presidentti on huolissaan tuotteen Kampa myynnistä. \n"
     "    Niinpä hän korottaa sen hintaa 5 eurolla. \n",
     {.items = "Kampa 25 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // kind 1, a = random(1, 19) = 19, the whole distance to the floor.
    {8, 958, 3,
     "    Valtionvarainministeri päättää alentaa esineen Kampa\n"
     "    hintaa 19 eurolla. \n",
     {.items = "Kampa 1 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // kind 2, a = random(1, 45) = 45.
    {9, 5650, 3,
     "    Valtionvarainministeri päättää alentaa esineen Viivain\n"
     "    hintaa 45 eurolla. \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 5 [5-100] x2 (1 owned)"}},
    // kind 1, a = 1.
    {10, 3309, 3,
     "    Valtionvarainministeri päättää alentaa esineen Kampa\n"
     "    hintaa 1 eurolla. \n",
     {.items = "Kampa 19 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // a = random(1, 100) = 100; the last line stays open for the closing rule.
    {11, 1328, 2,
     "    Maatilan omistaja Eino Pöllö on huolissaan pelin lyhyydestä. \n"
     "    Niinpä hän korottaa loppusummaa 100 eurolla. \n"
     "    Uusi summa, johon täytyy päästä, on siis 1100 euroa.",
     {.rules = "sum 1100, rate 10, buy 10, sell 10, loan 1000"}},
    // row 3 of the new-item table.
    {12, 176, 2,
     "    Markkinoille tulee uusi esine, Nuppineula. \n"
     "    Hintaa sillä on 2 euroa. \n"
     "    Kunnanvaltuusto juhlistaa uutta esinettä ilotulituksella ja \n"
     "    parilla vapaapäivällä. \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned), "
               "Nuppineula 2 [1-3] x1 (0 owned)"}},
    // row 10 of the new-item table.
    {13, 575, 2,
     "    Markkinoille tulee uusi esine, Nojatuoli. \n"
     "    Hintaa sillä on 100 euroa. \n"
     "    Kunnanvaltuusto juhlistaa uutta esinettä ilotulituksella ja \n"
     "    parilla vapaapäivällä. \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned), "
               "Nojatuoli 100 [10-1000] x1 (0 owned)"}},
    // a = 3 on 10 %.
    {14, 38, 2,
     "    Korkotaso kohoaa 3 prosenttiyksikköä.\n"
     "    Uusi korkoprosentti on siis 13%. \n",
     {.rules = "sum 1000, rate 13, buy 10, sell 10, loan 1000"}},
    // a = 5 on 10 %.
    {15, 112, 2,
     "    Korkotaso laskee 5 prosenttiyksikköä.\n"
     "    Uusi korkoprosentti on siis 5%. \n",
     {.rules = "sum 1000, rate 5, buy 10, sell 10, loan 1000"}},
    // buying + 3, then selling + 7.
    {16, 4010, 3,
     "    Valtiovarainministeriö ehdottaa suurempia osto- ja myyntimääriä. \n"
     "    Neuvotteluiden jälkeen päädytään seuraavaan ratkaisuun: \n"
     "    Tästä lähtien esineitä voi ostaa kerrallaan max. 13 kappaletta\n"
     "    ja myydä kerrallaan max. 17 kappaletta. \n"
     "    Eli nyt vain ostorynnäkköön!!\n",
     {.rules = "sum 1000, rate 10, buy 13, sell 17, loan 1000"}},
    // a = random(100, 1000) = 250.
    {17, 3255, 2,
     "    Lainaa voi tästä lähtien ottaa max. 1250 euroa. \n"
     "    Että siitä vaan velkaa ottamaan. \n",
     {.rules = "sum 1000, rate 10, buy 10, sell 10, loan 1250"}},
    // kind 0, a = 4: Aino pays for both of her units, the market unit costs nobody.
    {18, 13, 3,
     "    Lama iski. Kaikkien, joilla on esinettä Kampa\n"
     "    joutuvat maksamaan 4 euroa ylimääräistä kutakin esinettä kohti. \n"
     "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n",
     {.accounts = "Aino 92/0, Eero 200/0, Ulla 300/0"}},
    // kind 1, a = 7: Eero's one unit.
    {19, 87, 3,
     "    JEE JEE JES JES WOU WOU WUU JE JO JOU JA HA JIIII! \n"
     "    Kaikille, joilla on esinettä Viivain\n"
     "    annetaan 7 euroa ylimääräistä kutakin esinettä kohti! \n"
     "    Valitukset asiasta voi kertoa suoraan kunnanvirastoon. \n",
     {.accounts = "Aino 100/0, Eero 207/0, Ulla 300/0"}},
    // kind 0.
    {20, 91, 2,
     "    ERITYISEN PAHA LAMA!!!!!!!!!!!!! \n"
     "    Esineen Kampa hinta\n"
     "    romahtaa pohjalukemiin!!! \n",
     {.items = "Kampa 1 [1-25] x3 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // kind 1.
    {21, 21, 2,
     "    VOI VALTAVAA!!!!!!!!!!!!! \n"
     "    Esineen Viivain hinta\n"
     "    hujahtaa maksimilukemaan!!! \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 100 [5-100] x2 (1 owned)"}},
    // player 1 (from 0), a = random(10, 100) = 55.
    {22, 311, 3,
     "    Valtiovarainministeriö on tyytyväinen pelaajaan 2. Eero,\n"
     "    ja lahjoittaa hänelle 55 euroa puhtaana käteen! \n",
     {.accounts = "Aino 100/0, Eero 255/0, Ulla 300/0"}},
    // kind 0, m = 3.
    {23, 712, 3,
     "    Kunnanjohtaja tykkää niin valtavasti esineestä Kampa,\n"
     "    että laittaa niitä 3 lisää markkinoille. \n",
     {.items = "Kampa 20 [1-25] x6 (2 owned), Viivain 50 [5-100] x2 (1 owned)"}},
    // kind 1, m = 10.
    {24, 173, 3,
     "    Kunnanjohtaja tykkää niin valtavasti esineestä Viivain,\n"
     "    että laittaa niitä 10 lisää markkinoille. \n",
     {.items = "Kampa 20 [1-25] x3 (2 owned), Viivain 50 [5-100] x12 (1 owned)"}},
    // a = random(5, 50) = 20: Aino once for Eero, Eero once for Ulla.
    {25, 1150, 2,
     "    Kunnantalon sihteeri antaa kaikille sponsoreille 20 euroa \n"
     "    riihikuivaa käteistä!!!\n",
     {.accounts = "Aino 120/0, Eero 220/0, Ulla 300/0",
      .sponsors = "Aino -, Eero 1:15, Ulla 2:8"}},
    // The six absence texts, draws 1 to 6.
    {26, 70, 2, "    Vaskelalehden toimittajat ovat lomalla. \n", {}},
    {26, 251, 2, "    Vaskelalehden toimittajat ovat kahvilla. \n", {}},
    {26, 107, 2, "    Vaskelalehden toimittajat ovat nukkumassa. \n", {}},
    {26, 142, 2, "    Vaskelalehden erikoisnumero on kadoksissa. \n", {}},
    {26, 323, 2, "    Vaskelalehden toimittajat ovat pizzalla. \n", {}},
    {26, 35, 2, "    Vaskelalehden toimittajista ei ole havaintoa. \n", {}},
};
// clang-format on

TEST(SpecialIssue, EverySlotPrintsItsEventBetweenBannerAndRuleAndAppliesIt) {
  for (const Issue& issue : kIssues) {
    SCOPED_TRACE(::testing::Message()
                 << "slot " << issue.slot << ", seed " << issue.seed);
    // The draw that follows the issue's own draws, to prove it drew no more and no less.
    seedRandom(issue.seed);
    for (std::uint32_t i = 0; i < issue.draws; ++i) nextRandomDraw();
    const std::uint32_t following = nextRandomDraw();

    Game game = worldOfThreePlayers();
    ScriptedConsole scripted("\n");
    seedRandom(issue.seed);
    EXPECT_EQ(readNewspaper(game, scripted.console()), ActionResult::Completed);
    EXPECT_EQ(scripted.output(), issueScreen(issue.text));
    EXPECT_EQ(nextRandomDraw(), following);

    const World after = describe(game);
    EXPECT_EQ(after.items, issue.after.items);
    EXPECT_EQ(after.accounts, issue.after.accounts);
    EXPECT_EQ(after.rules, issue.after.rules);
    EXPECT_EQ(after.sponsors, issue.after.sponsors);
  }
}

TEST(SpecialIssue, InterestRiseShowsTheWholeScreenLineByLine) {
  Game game = worldOfThreePlayers();
  ScriptedConsole scripted("\n");
  seedRandom(38);  // slot 14, then a rise of 3
  readNewspaper(game, scripted.console());
  EXPECT_EQ(
      scripted.output(),
      cp850("\n"
            "                     VASKELALEHDEN ERIKOISNUMERO!!!    \n"
            "-------------------------------------------------------------------------\n"
            "\n"
            "    Korkotaso kohoaa 3 prosenttiyksikköä.\n"
            "    Uusi korkoprosentti on siis 13%. \n"
            "\n"
            "-------------------------------------------------------------------------\n"
            "\n"
            "Press any key to continue . . . \n"));
  EXPECT_EQ(game.interestRate, 13u);
}

// Seeds below 100000 whose first number in 1..26 is the slot.
std::vector<std::uint32_t> seedsDrawingSlot(std::uint32_t slot, std::size_t wanted) {
  std::vector<std::uint32_t> seeds;
  for (std::uint32_t seed = 1; seed < 100000 && seeds.size() < wanted; ++seed) {
    seedRandom(seed);
    if (random(1, 26) == slot) seeds.push_back(seed);
  }
  return seeds;
}

TEST(SpecialIssue, DrawsTheSlotFirstAndThenTheEventsOwnNumbersInOrder) {
  for (const std::uint32_t seed : seedsDrawingSlot(16, 20)) {
    SCOPED_TRACE(::testing::Message() << "trade limits, seed " << seed);
    seedRandom(seed);
    random(1, 26);
    const std::uint32_t buying = 10 + random(1, 10);
    const std::uint32_t selling = 10 + random(1, 10);
    Game game = worldOfThreePlayers();
    ScriptedConsole scripted("\n");
    seedRandom(seed);
    readNewspaper(game, scripted.console());
    EXPECT_EQ(game.maxBuy, buying);
    EXPECT_EQ(game.maxSell, selling);
    EXPECT_NE(scripted.output().find("ostaa kerrallaan max. " + std::to_string(buying) +
                                     " kappaletta\n    ja myyd\x84 kerrallaan max. " +
                                     std::to_string(selling) + " kappaletta. \n"),
              std::string::npos);
  }
  for (const std::uint32_t seed : seedsDrawingSlot(18, 20)) {
    SCOPED_TRACE(::testing::Message() << "levy, seed " << seed);
    seedRandom(seed);
    random(1, 26);
    const std::string kind = random(0, 1) == 0 ? "Kampa" : "Viivain";
    const std::uint32_t amount = random(1, 10);
    Game game = worldOfThreePlayers();
    ScriptedConsole scripted("\n");
    seedRandom(seed);
    readNewspaper(game, scripted.console());
    EXPECT_NE(scripted.output().find("joilla on esinett\x84 " + kind +
                                     "\n    joutuvat maksamaan " +
                                     std::to_string(amount) + " euroa "),
              std::string::npos);
  }
}

TEST(SpecialIssue, DrawsEachOfTheSlotsAboutEquallyOften) {
  // 260000 slots: about 10000 each, with a spread near 100. The seed is
  // fixed, so the bound below is far from any chance of flaking.
  seedRandom(20240601);
  std::array<std::uint32_t, 27> counts{};
  for (int i = 0; i < 260000; ++i) {
    const std::uint32_t slot = random(1, 26);
    ASSERT_GE(slot, 1u);
    ASSERT_LE(slot, 26u);
    ++counts[slot];
  }
  for (std::uint32_t slot = 1; slot <= 26; ++slot) {
    SCOPED_TRACE(::testing::Message() << "slot " << slot);
    EXPECT_NEAR(counts[slot], 10000.0, 500.0);
  }
}

}  // namespace
}  // namespace rerizev
