// In-process cost of the game's two heaviest steps as the game grows: one
// player's turn (status, holdings, a purchase) and a round opening (interest,
// both tables), over the six kinds of the default catalogue with 45 to
// 100,000 units, and over 10 to 1,000 players.
// Output goes to an output that drops it, so the figures are the game's own.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "engine/play_turn.hpp"
#include "engine/round_opening.hpp"
#include "model/game.hpp"
#include "setup/catalogue.hpp"

namespace rerizev {
namespace {

// `players` players and the default catalogue grown to `units` units, the
// extra units spread over its six kinds as the newspaper would bring them;
// a quarter of each kind's units bought by the players in turn, everyone with
// some debt.
Game makeGame(std::size_t players, std::size_t units) {
  Game game;
  for (std::size_t i = 0; i < players; ++i) game.addPlayer("Pelaaja " + std::to_string(i + 1));
  addDefaultCatalogue(game);
  for (std::size_t i = game.units().size(); i < units; ++i) {
    game.addUnits(static_cast<std::uint32_t>(i % game.itemKinds.size()), 1);
  }
  game.start(GameSettings{1000, 1000000, 10, 10, 10, 1000});
  std::uint32_t seat = 0;
  for (std::uint32_t kind = 0; kind < game.itemKinds.size(); ++kind) {
    for (std::uint32_t i = 0; i < game.unitCount(kind) / 4; ++i) {
      game.buyFirstMarketUnit(kind, 1 + seat++ % static_cast<std::uint32_t>(players));
    }
  }
  for (Player& player : game.players) player.borrow(500);
  game.round = 2;
  return game;
}

// A buy turn and a sell turn of the same player: the first kind offered,
// and then the first kind owned, as many units as allowed. The two undo each
// other closely enough that the game stays the same size, so no copy of it
// (which would flush the caches) is needed between the iterations.
void BM_PlayerTurn(benchmark::State& state) {
  Game game = makeGame(3, static_cast<std::size_t>(state.range(0)));
  DiscardingOutput out;
  NoTerminal terminal;
  for (auto _ : state) {
    for (const char* answers : {"2\n1\n\n", "3\n1\n\n"}) {
      game.turn = 2;
      StringSource in(answers);
      Console console(in, out, terminal);
      benchmark::DoNotOptimize(playTurn(game, console));
    }
  }
}
BENCHMARK(BM_PlayerTurn)->Arg(45)->Arg(1000)->Arg(10000)->Arg(100000);

// With an interest rate of 0 every opening charges interest without changing
// a debt, so the same game opens its round again and again.
void BM_RoundOpening(benchmark::State& state) {
  Game game = makeGame(static_cast<std::size_t>(state.range(0)),
                       static_cast<std::size_t>(state.range(1)));
  game.interestRate = 0;
  DiscardingOutput out;
  NoTerminal terminal;
  StringSource in;
  for (auto _ : state) {
    game.interestChargedInRound = 0;
    Console console(in, out, terminal);
    benchmark::DoNotOptimize(openRound(game, console));
  }
}
BENCHMARK(BM_RoundOpening)
    ->Args({3, 45})
    ->Args({3, 100000})
    ->Args({10, 100000})
    ->Args({100, 100000})
    ->Args({1000, 100000});

}  // namespace
}  // namespace rerizev

BENCHMARK_MAIN();
