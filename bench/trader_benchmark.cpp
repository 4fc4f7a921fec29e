// How well the computer traders' strategy plays, measured in-process over
// whole games of the default catalogue and settings, with the output
// dropped. Prints Markdown tables:
//   - each strength against the baselines (random answers, and the plain
//     strategy with each of its debt habits) and against the other strengths
//     in two-player games, its seat alternating with the seed (seat 1 for
//     odd seeds, seat 2 for even);
//   - games of 2, 3 and 4 Speculators: every one must end, with a winner or
//     with every player removed, before the round cap;
//   - the debts the Speculators ran and the loans they took;
//   - the time one Speculator::answer call takes.
// A game with no winner after the round cap is stopped and counts as not
// won. Usage: trader_benchmark [--games N] [--first-seed S] [--strengths]
// [--level LEVEL] (default 10000 games per row, seeds from 1; --strengths
// prints the first table only, --level only that strength's rows of it).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "baselines.hpp"
#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "traders/speculator.hpp"

namespace rerizev::bench {
namespace {

constexpr std::uint32_t kRoundCap = 1000;
constexpr std::uint32_t kDefaultGames = 10000;

// Every Speculator::answer call timed.
struct DecisionTimes {
  std::uint64_t calls = 0;
  std::chrono::nanoseconds total{0};
  std::chrono::nanoseconds longest{0};
  // Calls slower than a tenth of a millisecond: a long decision, or the
  // program descheduled during one.
  std::uint64_t slow = 0;
};

class TimedSpeculator final : public Strategy {
 public:
  TimedSpeculator(DecisionTimes& times, Strength strength)
      : inner_(strength), times_(times) {}
  std::string answer(const Question& question, const TraderView& view) override {
    const auto start = std::chrono::steady_clock::now();
    std::string given = inner_.answer(question, view);
    const auto spent = std::chrono::steady_clock::now() - start;
    ++times_.calls;
    times_.total += spent;
    times_.longest = std::max(times_.longest, spent);
    if (spent > std::chrono::microseconds(100)) ++times_.slow;
    return given;
  }

 private:
  Speculator inner_;
  DecisionTimes& times_;
};

// What the Speculators did with debt, over all games.
struct DebtRecord {
  std::uint64_t gamesRemoved = 0;     // games where a Speculator was removed
  std::uint32_t largestDebt = 0;      // after any turn
  std::uint32_t longestInDebt = 0;    // consecutive rounds with a debt
  std::uint64_t loans = 0;            // loans taken
  std::uint64_t speculatorTurns = 0;  // turns that ended with a Speculator in debt
};

// A seat is a Speculator of some strength, whose decisions are timed and
// whose debts are recorded, or another strategy.
struct Seat {
  std::function<std::unique_ptr<Strategy>(std::uint32_t seed)> make;
  bool speculator;
  Strength strength = Strength::Normal;
};

struct GameResult {
  std::optional<std::uint32_t> winner;  // the winner's registration seat
  bool capped = false;
  bool allRemoved = false;
  // The game asked the keyboard after the people's registration: a question
  // the traders left unanswered, which ends the game early.
  bool inputEnded = false;
  std::uint32_t rounds = 0;
};

// The blank line that ends the people's registration, then the end of input;
// tells whether the game read past that line.
class RegistrationOnly final : public ByteSource {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override {
    if (given_ || capacity == 0) {
      readPast_ = true;
      return 0;
    }
    given_ = true;
    buffer[0] = '\n';
    return 1;
  }
  bool readPast() const { return readPast_; }

 private:
  bool given_ = false;
  bool readPast_ = false;
};

// One game of the default catalogue and settings, the strategies in seats
// 1, 2, ... in order.
GameResult playGame(const std::vector<Seat>& seats, std::uint32_t seed,
                    DecisionTimes& times, DebtRecord& debts) {
  GameOptions options;
  for (const Seat& seat : seats) {
    options.computers.push_back(seat.speculator
                                    ? std::make_unique<TimedSpeculator>(times, seat.strength)
                                    : seat.make(seed));
  }
  GameResult result;
  std::vector<std::uint32_t> debtSince(seats.size() + 1, 0);
  std::size_t seen = seats.size();
  bool speculatorRemoved = false;
  options.afterEveryTurn = [&](const Game& game) {
    // The turn just played was in this round.
    const std::uint32_t round = game.turn == 1 ? game.round - 1 : game.round;
    result.rounds = round;
    std::vector<bool> present(seats.size() + 1, false);
    for (const Player& player : game.players) {
      present[player.id()] = true;
      if (!result.winner && player.hasWon(game.winningSum)) result.winner = player.id();
      if (!seats[player.id() - 1].speculator) continue;
      debts.largestDebt = std::max(debts.largestDebt, player.debt());
      std::uint32_t& since = debtSince[player.id()];
      if (player.debt() == 0) {
        since = 0;
      } else {
        if (since == 0) since = round;
        debts.longestInDebt = std::max(debts.longestInDebt, round - since + 1);
      }
    }
    if (game.players.size() < seen) {
      seen = game.players.size();
      for (std::uint32_t id = 1; id <= seats.size(); ++id) {
        if (!present[id] && seats[id - 1].speculator) speculatorRemoved = true;
      }
    }
    if (!result.winner && game.round > kRoundCap) {
      result.capped = true;
      throw EndOfInput{};
    }
  };
  options.onComputerAnswer = [&](const Question& question, std::string_view) {
    if (question.topic == Topic::LoanAmount && question.turnOf &&
        seats[*question.turnOf - 1].speculator) {
      ++debts.loans;
    }
  };
  RegistrationOnly in;
  DiscardingOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  seedRandom(seed);
  runGame(console, std::move(options));
  result.inputEnded = in.readPast();
  if (!result.winner && !result.capped && !result.inputEnded) {
    // The last removal ends the game before any observer sees it.
    result.allRemoved = true;
    for (const Seat& seat : seats) speculatorRemoved |= seat.speculator;
  }
  if (speculatorRemoved) ++debts.gamesRemoved;
  return result;
}

std::uint32_t median(std::vector<std::uint32_t> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

std::string percent(std::uint64_t part, std::uint64_t whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%",
                whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / whole);
  return text;
}

Seat speculatorSeat(Strength strength = Strength::Normal) { return {{}, true, strength}; }

// A Speculator as the opponent: neither timed nor its debts recorded.
Seat opponentSeat(Strength strength) {
  return {[strength](std::uint32_t) { return std::make_unique<Speculator>(strength); },
          false};
}

constexpr Strength kStrengths[] = {Strength::Easy, Strength::Normal, Strength::Hard};

std::string_view strengthName(Strength strength) {
  switch (strength) {
    case Strength::Easy:
      return "easy";
    case Strength::Normal:
      return "normal";
    case Strength::Hard:
      return "hard";
  }
  return "";
}

Seat randomSeat() {
  return {[](std::uint32_t seed) {
            return std::make_unique<RandomAnswers>(0x5EED0000ull ^
                                                   (std::uint64_t{seed} << 20));
          },
          false};
}

Seat plainSeat(PlainStrategy::Debts debts = PlainStrategy::Debts::RepaysWithMoney) {
  return {[debts](std::uint32_t) { return std::make_unique<PlainStrategy>(debts); }, false};
}

// The opponents that are not Speculators, with their names in the table.
struct Baseline {
  std::string_view name;
  Seat seat;
};

std::vector<Baseline> baselines() {
  return {{"random", randomSeat()},
          {"plain", plainSeat()},
          {"plain never repaying", plainSeat(PlainStrategy::Debts::NeverRepays)},
          {"plain repaying at once", plainSeat(PlainStrategy::Debts::RepaysAtOnce)}};
}

// The seeds a row plays: `games` of them from `first` on.
struct SeedRange {
  std::uint32_t first;
  std::uint32_t games;
  std::uint32_t last() const { return first + games - 1; }
};

// A Speculator of `strength` against one opponent, the Speculator in seat 1
// for odd seeds and seat 2 for even ones.
void headToHead(Strength strength, std::string_view name, const Seat& opponent,
                SeedRange seeds, DecisionTimes& times, DebtRecord& debts) {
  std::uint64_t won = 0, lost = 0, capped = 0, other = 0;
  std::vector<std::uint32_t> rounds;
  for (std::uint32_t played = 0; played < seeds.games; ++played) {
    const std::uint32_t seed = seeds.first + played;
    const bool first = seed % 2 == 1;
    const Seat seat = speculatorSeat(strength);
    const std::vector<Seat> seats =
        first ? std::vector<Seat>{seat, opponent} : std::vector<Seat>{opponent, seat};
    const GameResult result = playGame(seats, seed, times, debts);
    const std::uint32_t ours = first ? 1 : 2;
    if (result.winner == ours) {
      ++won;
      rounds.push_back(result.rounds);
    } else if (result.winner) {
      ++lost;
    } else if (result.capped) {
      ++capped;
    } else {
      ++other;
    }
  }
  const std::string_view level = strengthName(strength);
  std::printf(
      "| %.*s | %.*s | %u | %u-%u | %llu | %llu | %llu | %llu | **%s** | %u |\n",
      static_cast<int>(level.size()), level.data(), static_cast<int>(name.size()),
      name.data(), seeds.games, seeds.first, seeds.last(),
      static_cast<unsigned long long>(won), static_cast<unsigned long long>(lost),
      static_cast<unsigned long long>(capped), static_cast<unsigned long long>(other),
      percent(won, seeds.games).c_str(), median(rounds));
  std::fflush(stdout);
}

// Only Speculators: each game must end before the cap.
void selfPlay(std::uint32_t traders, SeedRange seeds, DecisionTimes& times,
              DebtRecord& debts) {
  std::uint64_t winners = 0, removed = 0, capped = 0, seatOne = 0;
  std::vector<std::uint32_t> rounds;
  const std::vector<Seat> seats(traders, speculatorSeat());
  for (std::uint32_t played = 0; played < seeds.games; ++played) {
    const std::uint32_t seed = seeds.first + played;
    const GameResult result = playGame(seats, seed, times, debts);
    if (result.capped || result.inputEnded) {
      ++capped;
      std::printf("<!-- seed %u: %s -->\n", seed,
                  result.capped ? "no winner before the round cap" : "input read");
      continue;
    }
    rounds.push_back(result.rounds);
    if (result.winner) {
      ++winners;
      if (*result.winner == 1) ++seatOne;
    } else {
      ++removed;
    }
  }
  const std::uint32_t longest =
      rounds.empty() ? 0 : *std::max_element(rounds.begin(), rounds.end());
  std::printf("| %u Speculators | %u | %u-%u | %llu | %llu | **%llu** | %u | %u | %s |\n",
              traders, seeds.games, seeds.first, seeds.last(),
              static_cast<unsigned long long>(winners),
              static_cast<unsigned long long>(removed),
              static_cast<unsigned long long>(capped), median(rounds), longest,
              percent(seatOne, winners).c_str());
  std::fflush(stdout);
}

struct Run {
  SeedRange seeds;
  bool strengthsOnly = false;
  // The strength whose rows are played; every strength's without one.
  std::optional<rerizev::Strength> level;
};

Run parseRun(int argc, char** argv) {
  std::uint64_t games = kDefaultGames;
  std::uint64_t first = 1;
  bool strengthsOnly = false;
  std::optional<rerizev::Strength> level;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--strengths") {
      strengthsOnly = true;
    } else if (arg == "--level" && i + 1 < argc) {
      const std::string_view name = argv[++i];
      for (const rerizev::Strength strength : kStrengths) {
        if (strengthName(strength) == name) level = strength;
      }
      if (!level) {
        std::fprintf(stderr, "trader_benchmark: --level takes easy, normal or hard\n");
        std::exit(2);
      }
      strengthsOnly = true;
    } else if (arg == "--games" && i + 1 < argc) {
      games = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--first-seed" && i + 1 < argc) {
      first = std::strtoull(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr,
                   "usage: trader_benchmark [--games N] [--first-seed S] [--strengths] "
                   "[--level LEVEL]\n");
      std::exit(2);
    }
  }
  if (games == 0 || games > UINT32_MAX) {
    std::fprintf(stderr, "trader_benchmark: --games needs a positive 32-bit count\n");
    std::exit(2);
  }
  // The last seed must still be a 32-bit number.
  if (first == 0 || first + games - 1 > UINT32_MAX) {
    std::fprintf(stderr,
                 "trader_benchmark: --first-seed needs a positive seed whose range "
                 "stays within 32 bits\n");
    std::exit(2);
  }
  return {{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(games)},
          strengthsOnly,
          level};
}

}  // namespace
}  // namespace rerizev::bench

int main(int argc, char** argv) {
  using namespace rerizev::bench;
  const Run run = parseRun(argc, argv);
  const SeedRange seeds = run.seeds;
  const auto start = std::chrono::steady_clock::now();
  DecisionTimes times;
  DebtRecord debts;

  std::printf(
      "Two players, default catalogue and settings; no winner within %u rounds "
      "counts as not won.\n\n",
      kRoundCap);
  std::printf(
      "| Strength | Against | Games | Seeds | Won | Lost | No winner | Other end | "
      "Win rate | Rounds to win (median) |\n"
      "| --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
  for (const rerizev::Strength strength : kStrengths) {
    if (run.level && strength != *run.level) continue;
    for (const Baseline& baseline : baselines()) {
      headToHead(strength, baseline.name, baseline.seat, seeds, times, debts);
    }
    for (const rerizev::Strength other : kStrengths) {
      if (other != strength) {
        headToHead(strength, strengthName(other), opponentSeat(other), seeds, times, debts);
      }
    }
  }
  if (run.strengthsOnly) return 0;

  std::printf(
      "\nOnly Speculators, default catalogue and settings; a game still going "
      "after %u rounds is a failure.\n\n",
      kRoundCap);
  std::printf(
      "| Table | Games | Seeds | Won | All removed | Failed (cap) | Rounds "
      "(median) | Rounds (max) | Won by seat 1 |\n"
      "| --- | ---: | --- | ---: | ---: | ---: | ---: | ---: | ---: |\n");
  for (std::uint32_t traders = 2; traders <= 4; ++traders) {
    selfPlay(traders, seeds, times, debts);
  }

  std::printf(
      "\nDebts of the Speculators over all the games above.\n\n"
      "| Loans taken | Largest debt | Longest in debt (rounds) | Games where a "
      "Speculator was removed |\n| ---: | ---: | ---: | ---: |\n"
      "| %llu | %u | %u | %llu |\n",
      static_cast<unsigned long long>(debts.loans), debts.largestDebt,
      debts.longestInDebt, static_cast<unsigned long long>(debts.gamesRemoved));

  const double mean =
      times.calls == 0 ? 0.0
                       : static_cast<double>(times.total.count()) / times.calls / 1000.0;
  std::printf(
      "\nTime per Speculator::answer call.\n\n"
      "| Calls | Mean | Max | Calls over 0.1 ms |\n| ---: | ---: | ---: | ---: |\n"
      "| %llu | %.2f µs | %.1f µs | %llu |\n",
      static_cast<unsigned long long>(times.calls), mean,
      static_cast<double>(times.longest.count()) / 1000.0,
      static_cast<unsigned long long>(times.slow));
  const auto elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  std::printf("\nRun time: %.1f s.\n", elapsed.count());
  return 0;
}
