// In-process cost of the game's two heaviest steps as the game grows: one
// player's turn (status, holdings, a purchase) over 1,000 to 100,000 units,
// and a round opening (interest, both tables) over 10 to 1,000 players.
// Output goes to a stream that drops it, so the figures are the game's own.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "console/console.hpp"
#include "console/random.hpp"
#include "engine/play_turn.hpp"
#include "engine/round_opening.hpp"
#include "model/game.hpp"
#include "support/checked_game.hpp"

namespace rerizev {
namespace {

using testing::DiscardingBuffer;

// `players` players, `units` units spread over 20 kinds, a quarter of the
// units owned by the players in turn, everyone with some debt.
Game makeGame(std::size_t players, std::size_t units) {
  Game game;
  for (std::size_t i = 0; i < players; ++i) game.addPlayer("Pelaaja " + std::to_string(i + 1));
  for (std::size_t i = 0; i < units; ++i) {
    game.addItem("Esine " + std::to_string(i % 20), 1, 1000, 10 + i % 20);
  }
  game.start(GameSettings{1000, 1000000, 10, 10, 10, 1000});
  for (std::size_t i = 0; i < units; i += 4) {
    game.items[i].setOwner(static_cast<std::uint32_t>(1 + i / 4 % players));
  }
  for (Player& player : game.players) player.borrow(500);
  game.round = 2;
  return game;
}

void BM_PlayerTurn(benchmark::State& state) {
  const Game prototype = makeGame(3, static_cast<std::size_t>(state.range(0)));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  NoTerminal terminal;
  for (auto _ : state) {
    state.PauseTiming();
    Game game = prototype;
    game.turn = 2;
    std::istringstream in("2\n1\n\n");  // buy the first kind, as many as allowed
    Console console(in, out, terminal);
    state.ResumeTiming();
    benchmark::DoNotOptimize(playTurn(game, console));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlayerTurn)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

void BM_RoundOpening(benchmark::State& state) {
  const Game prototype = makeGame(static_cast<std::size_t>(state.range(0)),
                                  static_cast<std::size_t>(state.range(1)));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  NoTerminal terminal;
  std::istringstream in;
  for (auto _ : state) {
    state.PauseTiming();
    Game game = prototype;
    Console console(in, out, terminal);
    state.ResumeTiming();
    game.rebuildItemKinds();
    benchmark::DoNotOptimize(openRound(game, console));
  }
}
BENCHMARK(BM_RoundOpening)
    ->Args({10, 1000})
    ->Args({10, 100000})
    ->Args({100, 100000})
    ->Args({1000, 100000});

}  // namespace
}  // namespace rerizev

BENCHMARK_MAIN();
