// The computer traders' own strategy. In order of importance, each turn:
// clear any debt (a player in debt cannot win, and interest compounds),
// cash in once its money and what it can sell reach the winning sum, become
// a sponsor of every other player (each sponsor reward pays every sponsor),
// sell what has risen a third of the way up its price range, buy what sits
// low in its range where each euro is expected to grow most, and otherwise
// leave the newspaper, the only thing that moves prices, to the others and
// wait, so that it moves first on what the newspaper brings; it reads the
// newspaper itself only when the others are waiting too or nobody has read
// it for a few turns. It never borrows. That is the normal strength; the
// easy and hard ones play the same rules with their own figures and habits
// (Style).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "traders/strategy.hpp"
#include "traders/turn_plan.hpp"

namespace rerizev {

class Speculator final : public Strategy {
 public:
  // The figures and habits that make a strength.
  struct Style {
    // Where in its range a kind is sold. Past the middle the newspaper's
    // price changes are more likely to take it down than up, but selling
    // sooner, a third of the way up, pays better: what sits low rises by big
    // jumps, and money that comes back early buys the next kind low in its
    // range. Above where it buys, so that nothing is sold back at the price
    // it was bought.
    double sellAt;
    // Where in its range a kind is bought: low enough that a rise is much
    // more likely than a fall.
    double buyBelow;
    // Whether it becomes a sponsor of every other player.
    bool sponsors;
    // How many of its turns in a row it waits for somebody else to read the
    // newspaper while the others trade: a few, as a trader who buys or
    // sells reads it once it has nothing else to do; not for ever, as a
    // trader who never reads it would leave the prices still. 0 never waits.
    std::uint32_t patience;
    // Whether it sells everything once that reaches the winning sum.
    bool cashesIn;
    // Whether it goes on waiting when the others wait too.
    bool outwaits;
    // Whether it keeps `patience` and `outwaits` for a table where every
    // other player has been seen waiting as it does (only the smallest gift
    // in a turn), and waits as long as `patienceOtherwise` says, without
    // outwaiting, while any other player has not: outwaiting wins against a
    // player who waits too, but against one who reads the newspaper
    // whenever it has nothing else to do it only makes the game longer and
    // gives that player more price jumps to be lucky with.
    bool waitsLongOnlyAmongWaiters;
    std::uint32_t patienceOtherwise;
  };

  static Style styleOf(Strength strength);

  explicit Speculator(Strength strength = Strength::Normal)
      : Speculator(styleOf(strength)) {}
  explicit Speculator(Style style) : style_(style) {}

  std::string answer(const Question& question, const TraderView& view) override;

  // Another player's row of the standings as its last turn left it.
  struct OtherPlayer {
    std::string name;
    std::uint32_t money;
    std::uint32_t debt;
    std::uint32_t units;
  };

  // What it remembers from its own turns.
  struct Memory {
    // The names of the players it has sponsored: a name, unlike a seat
    // number, stays with its player when a player ahead leaves.
    std::vector<std::string> sponsored;
    // The market table and settings as its last turn showed them.
    std::vector<std::uint32_t> lastMarket;
    // True when they have changed since its last turn: the newspaper has
    // been read since, by somebody else or in its own last turn.
    bool newsSinceLastTurn = false;
    // Its turns in a row, this one included, that began with the market as
    // the turn before left it.
    std::uint32_t turnsWithoutNews = 0;
    // The other players as its last turn left them, its own gift included.
    std::vector<OtherPlayer> others;
    // True when, since its last turn, another player has only given the
    // smallest gift: that player is waiting too.
    bool othersWaiting = false;
    // The names of the other players it has ever seen waiting so.
    std::vector<std::string> waiters;
    // The kinds a buy list has lacked since the market last changed: the
    // other players hold all their units.
    std::vector<std::uint32_t> lacking;
  };

 private:
  void rememberGift(const TurnPlan& plan, const TraderView& view);
  void rememberWhatTheListLacks(const TraderView& view);

  Style style_;
  Memory memory_;
  // The last question it answered and the plan it answered from.
  std::optional<Topic> lastTopic_;
  TurnPlan lastPlan_;
  std::uint32_t lastRound_ = 0;
  // When it chose to buy: the kinds it might find in the list, each with
  // the units of it that it owned.
  std::vector<KindCount> estimateAtMenu_;
};

}  // namespace rerizev
