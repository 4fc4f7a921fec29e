#include "traders/speculator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "support/game_fixtures.hpp"
#include "traders/computer_traders.hpp"
#include "traders/view.hpp"

namespace rerizev {
namespace {

using testing::gameWith;
using testing::setAccount;

// A kind of the position's market: its prices, its market units and the
// units the player in turn owns.
struct KindSpec {
  std::string name;
  std::uint32_t floor;
  std::uint32_t ceiling;
  std::uint32_t price;
  std::uint32_t market;
  std::uint32_t owned = 0;
};

// One question of the turn and what the answer must be, or must never be.
struct Step {
  Topic topic;
  std::string answer;
  bool never = false;
};

struct Position {
  std::string name;
  std::uint32_t money;
  std::uint32_t debt;
  std::vector<KindSpec> kinds;
  std::vector<Step> steps;
  // The other players' money, in seat order after the player in turn; none:
  // the player is alone, so that no sponsoring comes first.
  std::vector<std::uint32_t> others = {};
  GameSettings settings = {};
};

// Test names show the position's name rather than its bytes.
void PrintTo(const Position& position, std::ostream* out) { *out << position.name; }

// The player in turn is seat 1, "Aino"; the others follow.
Game buildPosition(const Position& position) {
  std::vector<std::string> names = {"Aino"};
  for (std::size_t i = 0; i < position.others.size(); ++i) {
    names.push_back("Muu " + std::to_string(i + 2));
  }
  Game game = gameWith(names, position.settings);
  for (const KindSpec& kind : position.kinds) {
    for (std::uint32_t i = 0; i < kind.market + kind.owned; ++i) {
      game.addItem(kind.name, kind.floor, kind.ceiling, kind.price);
    }
    const std::uint32_t index = *game.findKind(kind.name);
    for (std::uint32_t i = 0; i < kind.owned; ++i) game.buyFirstMarketUnit(index, 1);
  }
  setAccount(game.players[0], position.money, position.debt);
  for (std::size_t i = 0; i < position.others.size(); ++i) {
    setAccount(game.players[i + 1], position.others[i], 0);
  }
  return game;
}

// The question as the turn would ask it: the list choices within their
// lists, the amounts within what the game allows; the counts up to far
// more than any list, so that a count beyond what the money, the market or
// the limits allow shows as it is.
Question questionFor(Topic topic, const TraderView& view) {
  std::uint32_t most = 1000;
  switch (topic) {
    case Topic::Menu:
      most = 7;
      break;
    case Topic::BuyKind:
      most = static_cast<std::uint32_t>(view.offer().value().size());
      break;
    case Topic::SellKind:
      most = static_cast<std::uint32_t>(view.holdings().size());
      break;
    case Topic::RepayAmount:
      most = view.debt();
      break;
    case Topic::SponsorRecipient:
      most = static_cast<std::uint32_t>(view.playerCount());
      break;
    case Topic::SponsorAmount:
      most = view.money();
      break;
    default:
      break;
  }
  return {.topic = topic,
          .kind = AnswerKind::Number,
          .minimum = 1,
          .maximum = most,
          .turnOf = view.number()};
}

const KindSpec kCheapBall = {"Pallo", 1, 100, 10, 10};

class SpeculatorPositions : public ::testing::TestWithParam<Position> {};

TEST_P(SpeculatorPositions, AnswersAsTheRightMoveRequires) {
  const Position& position = GetParam();
  const Game game = buildPosition(position);
  Speculator speculator;
  for (const Step& step : position.steps) {
    const bool buying = step.topic == Topic::BuyKind || step.topic == Topic::BuyCount;
    const TraderView view(game, game.players[0],
                          buying ? TraderView::BuyList::Shown : TraderView::BuyList::Hidden);
    const std::string given = speculator.answer(questionFor(step.topic, view), view);
    if (step.never) {
      EXPECT_NE(given, step.answer) << "topic " << static_cast<int>(step.topic);
    } else {
      EXPECT_EQ(given, step.answer) << "topic " << static_cast<int>(step.topic);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpeculatorPositions,
    ::testing::Values(
        Position{.name = "BuysNothingItCannotAfford",
                 .money = 2,
                 .debt = 0,
                 .kinds = {{"Kampa", 1, 25, 3, 10}},
                 .steps = {{Topic::Menu, "2", true}}},
        Position{
            .name = "BuysAsManyUnitsAsItsMoneyPays",
            .money = 50,
            .debt = 0,
            .kinds = {kCheapBall},
            .steps = {{Topic::Menu, "2"}, {Topic::BuyKind, "1"}, {Topic::BuyCount, "5"}}},
        Position{.name = "BuysNoMoreThanTheMarketHas",
                 .money = 500,
                 .debt = 0,
                 .kinds = {{"Pallo", 1, 100, 10, 3}},
                 .steps = {{Topic::Menu, "2"}, {Topic::BuyCount, "3"}}},
        Position{.name = "BuysNoMoreThanTheBuyLimit",
                 .money = 500,
                 .debt = 0,
                 .kinds = {kCheapBall},
                 .steps = {{Topic::Menu, "2"}, {Topic::BuyCount, "4"}},
                 .settings = {.maxBuy = 4}},
        Position{.name = "BuysTheKindLowInItsRangeNotTheOneAtItsCeiling",
                 .money = 200,
                 .debt = 0,
                 .kinds = {{"Tuoli", 5, 100, 100, 5}, {"Kampa", 1, 25, 2, 10}},
                 .steps = {{Topic::Menu, "2"}, {Topic::BuyKind, "2"}}},
        Position{.name = "NeverBorrowsEvenWithABargainOutOfReach",
                 .money = 0,
                 .debt = 0,
                 .kinds = {{"Televisio", 100, 1000, 100, 5}},
                 .steps = {{Topic::Menu, "4", true}}},
        Position{.name = "RepaysWithAllItsMoneyBeforeBuyingABargain",
                 .money = 30,
                 .debt = 40,
                 .kinds = {{"Pallo", 1, 100, 1, 10}},
                 .steps = {{Topic::Menu, "5"}, {Topic::RepayAmount, "30"}}},
        Position{.name = "RepaysNoMoreThanItOwes",
                 .money = 500,
                 .debt = 120,
                 .kinds = {kCheapBall},
                 .steps = {{Topic::Menu, "5"}, {Topic::RepayAmount, "120"}}},
        Position{.name = "InDebtWithoutMoneySellsToPay",
                 .money = 0,
                 .debt = 40,
                 .kinds = {{"Kampa", 1, 25, 2, 0, 3}, {"Pallo", 1, 100, 20, 0, 5}},
                 .steps = {{Topic::Menu, "3"},
                           {Topic::SellKind, "2"},
                           {Topic::SellCount, "5"}}},
        Position{.name = "SellsAKindAtItsCeiling",
                 .money = 0,
                 .debt = 0,
                 .kinds = {{"Pallo", 1, 100, 2, 0, 3}, {"Tuoli", 5, 100, 100, 1, 4}},
                 .steps = {{Topic::Menu, "3"},
                           {Topic::SellKind, "2"},
                           {Topic::SellCount, "4"}}},
        Position{.name = "SellsNoMoreThanTheSellLimit",
                 .money = 0,
                 .debt = 0,
                 .kinds = {{"Kampa", 1, 25, 25, 0, 15}},
                 .steps = {{Topic::Menu, "3"}, {Topic::SellCount, "10"}}},
        Position{.name = "SellsWhatReachesTheWinningSumThoughLowInItsRange",
                 .money = 900,
                 .debt = 0,
                 .kinds = {{"Televisio", 100, 1000, 150, 4, 1}},
                 .steps = {{Topic::Menu, "3"},
                           {Topic::SellKind, "1"},
                           {Topic::SellCount, "1"}}},
        Position{.name = "KeepsWhatIsLowInItsRange",
                 .money = 0,
                 .debt = 0,
                 .kinds = {{"Pallo", 1, 100, 5, 0, 5}},
                 .steps = {{Topic::Menu, "3", true}}},
        Position{.name = "SponsorsTheOtherPlayerOnceWithTheSmallestGift",
                 .money = 50,
                 .debt = 0,
                 .kinds = {{"Tuoli", 5, 100, 100, 5}},
                 .steps = {{Topic::Menu, "6"},
                           {Topic::SponsorRecipient, "2"},
                           {Topic::SponsorAmount, "1"},
                           {Topic::Menu, "6", true}},
                 .others = {50}},
        Position{.name = "GivesNothingThatCarriesAPlayerToTheWinningSum",
                 .money = 50,
                 .debt = 0,
                 .kinds = {{"Tuoli", 5, 100, 100, 5}},
                 .steps = {{Topic::Menu, "6", true}},
                 .others = {999}}),
    [](const ::testing::TestParamInfo<Position>& info) { return info.param.name; });

// Where the strengths part: each row is a position, the first answer to the
// menu of each strength, and whether that answer must be it or must not.
TEST(SpeculatorStrengths, PlayTheirOwnFiguresAndHabitsWithoutDrawing) {
  struct Case {
    std::string name;
    Position position;
    std::string easy, normal, hard;  // "!x": anything but x
  };
  const Case cases[] = {
      // 45 % of the way up its range: only easy buys it.
      {"BuysBelowTheMiddle",
       {.name = "", .money = 100, .debt = 0, .kinds = {{"Pallo", 1, 101, 46, 10}}, .steps = {}},
       "2", "!2", "!2"},
      // 50 % of the way up, owned: easy holds it until it is well up.
      {"SellsHalfWayUp",
       {.name = "", .money = 0, .debt = 0, .kinds = {{"Pallo", 1, 101, 51, 0, 5}}, .steps = {}},
       "!3", "3", "3"},
      {"SponsorsTheOthers",
       {.name = "",
        .money = 50,
        .debt = 0,
        .kinds = {{"Tuoli", 5, 100, 100, 5}},
        .steps = {},
        .others = {50}},
       "!6", "6", "6"},
      // Money and units that reach the winning sum, low in their range.
      {"CashesIn",
       {.name = "", .money = 900, .debt = 0, .kinds = {{"Televisio", 100, 1000, 150, 4, 1}},
        .steps = {}},
       "!3", "3", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Game game = buildPosition(c.position);
    const TraderView view(game, game.players[0]);
    const std::pair<Strength, std::string> expected[] = {
        {Strength::Easy, c.easy}, {Strength::Normal, c.normal}, {Strength::Hard, c.hard}};
    for (const auto& [strength, answer] : expected) {
      SCOPED_TRACE(static_cast<int>(strength));
      seedRandom(77);
      Speculator speculator(strength);
      const std::string given = speculator.answer(questionFor(Topic::Menu, view), view);
      if (answer.starts_with('!')) {
        EXPECT_NE(given, answer.substr(1));
      } else {
        EXPECT_EQ(given, answer);
      }
      const std::uint32_t next = nextRandomDraw();
      seedRandom(77);
      EXPECT_EQ(next, nextRandomDraw()) << "the strategy drew a random number";
    }
  }
}

// Two turns with nothing to buy or sell, the other player having only
// given the smallest gift in between: normal takes it that the other waits
// too and reads the newspaper; hard goes on waiting.
TEST(SpeculatorStrengths, OnlyHardOutwaitsAPlayerWhoWaits) {
  const Position position{.name = "",
                          .money = 50,
                          .debt = 0,
                          .kinds = {{"Tuoli", 5, 100, 100, 5}},
                          .steps = {},
                          .others = {50}};
  const std::vector<std::string> gift = {"6", "2", "1"};
  const std::pair<Strength, std::vector<std::string>> cases[] = {
      {Strength::Normal, {"1"}}, {Strength::Hard, gift}};
  for (const auto& [strength, thirdTurn] : cases) {
    SCOPED_TRACE(static_cast<int>(strength));
    Game game = buildPosition(position);
    Speculator speculator(strength);
    const auto turn = [&]() {
      const TraderView view(game, game.players[0]);
      std::vector<std::string> given;
      for (const Topic topic : {Topic::Menu, Topic::SponsorRecipient, Topic::SponsorAmount}) {
        given.push_back(speculator.answer(questionFor(topic, view), view));
        if (given.front() != "6") break;
      }
      if (given == gift) {
        setAccount(game.players[0], game.players[0].money() - 1, 0);
        game.players[1].receiveSponsorship(1, 1);
      }
      return given;
    };
    EXPECT_EQ(turn(), gift);  // becomes the other's sponsor
    EXPECT_EQ(turn(), gift);  // waits, as the other may trade
    // The other gives the smallest gift and nothing else.
    setAccount(game.players[1], game.players[1].money() - 1, 0);
    EXPECT_EQ(turn(), thirdTurn);
  }
}

// Hard waits long only at a table where every other player has been seen
// waiting (only the smallest gift in a turn); against a player who trades
// between its turns it leaves the newspaper exactly as long as normal. Each
// row: the other player's move between the trader's turns (T: buys a unit,
// W: gives the smallest gift and nothing else) and the turn in which the
// trader reads the newspaper, with nothing to buy or sell and no newspaper
// read by anybody meanwhile.
TEST(SpeculatorStrengths, HardWaitsLongOnlyAmongPlayersWhoWait) {
  struct Case {
    Strength strength;
    std::string others;
    std::size_t reads;
  };
  const Case cases[] = {
      {Strength::Normal, "TTTTTTTTT", 4}, {Strength::Hard, "TTTTTTTTT", 4},
      {Strength::Normal, "WTTTTTTTT", 2}, {Strength::Hard, "WTTTTTTTT", 8},
      {Strength::Normal, "TWTTTTTTT", 3}, {Strength::Hard, "TWTTTTTTT", 8},
  };
  const Position position{.name = "",
                          .money = 50,
                          .debt = 0,
                          .kinds = {{"Tuoli", 5, 20, 20, 20}},
                          .steps = {},
                          .others = {500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strength));
    SCOPED_TRACE(c.others);
    Game game = buildPosition(position);
    Speculator speculator(c.strength);
    std::size_t reads = 0;
    for (std::size_t turn = 1; turn <= c.others.size() && reads == 0; ++turn) {
      const TraderView view(game, game.players[0]);
      const std::string menu = speculator.answer(questionFor(Topic::Menu, view), view);
      if (menu == "1") {
        reads = turn;
        break;
      }
      // Becomes the other's sponsor in its first turn, then waits.
      ASSERT_EQ(menu, "6");
      ASSERT_EQ(speculator.answer(questionFor(Topic::SponsorRecipient, view), view), "2");
      ASSERT_EQ(speculator.answer(questionFor(Topic::SponsorAmount, view), view), "1");
      setAccount(game.players[0], game.players[0].money() - 1, 0);
      game.players[1].receiveSponsorship(1, 1);
      Player& other = game.players[1];
      if (c.others[turn - 1] == 'W') {
        setAccount(other, other.money() - 1, 0);
      } else {
        setAccount(other, other.money() - 20, 0);
        game.buyFirstMarketUnit(0, 2);
      }
    }
    EXPECT_EQ(reads, c.reads);
  }
}

// The screens show the same in both games: the market table's units and
// prices, and the other player's row of the standings (ten units worth
// 100 €). Only the buy list, not yet shown at the menu, differs: in one
// the other player holds every Kampa, in the other every Pallo. The menu
// choice is the same; the list then decides what is bought: Pallo, low in
// its range, or, with only kinds at their ceiling listed, one unit of the
// cheaper, Kampa.
TEST(SpeculatorFairness, ChoosesAtTheMenuWithoutTheBuyList) {
  const Position shown{.name = "",
                       .money = 50,
                       .debt = 0,
                       .kinds = {{"Pallo", 1, 100, 10, 10},
                                 {"Kampa", 1, 10, 10, 10},
                                 {"Kirja", 1, 20, 20, 10}},
                       .steps = {},
                       .others = {999}};
  struct Case {
    std::string heldByTheOther;
    std::string kind;   // the answer to the buy list
    std::string count;  // and to the count
  };
  const Case cases[] = {{"Kampa", "1", "5"}, {"Pallo", "1", "1"}};
  std::vector<std::string> menuChoices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldByTheOther);
    Game game = buildPosition(shown);
    const std::uint32_t held = *game.findKind(c.heldByTheOther);
    for (int i = 0; i < 10; ++i) game.buyFirstMarketUnit(held, 2);
    Speculator speculator;
    const TraderView atMenu(game, game.players[0]);
    EXPECT_FALSE(atMenu.offer().has_value());
    menuChoices.push_back(speculator.answer(questionFor(Topic::Menu, atMenu), atMenu));
    const TraderView listed(game, game.players[0], TraderView::BuyList::Shown);
    ASSERT_EQ(listed.offer()->size(), 2u);
    EXPECT_EQ(speculator.answer(questionFor(Topic::BuyKind, listed), listed), c.kind);
    EXPECT_EQ(speculator.answer(questionFor(Topic::BuyCount, listed), listed), c.count);
  }
  EXPECT_EQ(menuChoices, (std::vector<std::string>{"2", "2"}));
}

// Only computer traders at the table: every game must end, with a winner or
// with every player removed, well before the cap. Two careful traders who
// each wait for the other to move the prices would play for ever.
TEST(SpeculatorGames, TablesOfTwoThreeAndFourTradersAllEnd) {
  constexpr std::uint32_t kSeeds = 20;
  constexpr std::uint32_t kRoundCap = 1000;
  for (std::size_t traders = 2; traders <= 4; ++traders) {
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      bool capped = false;
      GameOptions options{.computers = computerTraders(traders)};
      options.afterEveryTurn = [&](const Game& game) {
        if (game.round > kRoundCap) {
          capped = true;
          throw EndOfInput{};
        }
      };
      StringSource in("\n");
      DiscardingOutput out;
      NoTerminal terminal;
      Console console(in, out, terminal);
      seedRandom(seed);
      runGame(console, std::move(options));
      EXPECT_FALSE(capped) << traders << " traders, seed " << seed;
    }
  }
}

}  // namespace
}  // namespace rerizev
