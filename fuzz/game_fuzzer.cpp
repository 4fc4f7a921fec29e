// Plays a whole game from arbitrary bytes: the first four bytes seed the
// generator, the rest is standard input; the run ends at end of input, as
// the program does. After every turn the game's invariants are checked and
// the first broken one aborts the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "console/console.hpp"
#include "console/random.hpp"
#include "setup/run_game.hpp"
#include "support/invariants.hpp"

namespace {

// Output is formatted as usual and then dropped: the run's memory stays
// that of the game, not of its transcript.
class DiscardingBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t seed = 0;
  std::size_t used = 0;
  for (; used < 4 && used < size; ++used) seed = seed << 8 | data[used];
  rerizev::seedRandom(seed);

  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + used, size - used));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  rerizev::NoTerminal terminal;
  rerizev::Console console(in, out, terminal);
  rerizev::testing::GameInvariants invariants;
  rerizev::runGame(console, [&invariants](const rerizev::Game& game) {
    if (const auto broken = invariants.check(game)) {
      std::fprintf(stderr, "broken invariant: %s\n", broken->c_str());
      std::abort();
    }
  });
  return 0;
}
