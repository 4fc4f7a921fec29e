// Plays a whole game from arbitrary bytes: the first four bytes seed the
// generator, the rest is standard input; the run ends at end of input, as
// the program does; then the same game with computer traders seated before
// the people. The game's invariants are checked after every turn and the
// first one broken aborts the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/checked_game.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto broken = rerizev::testing::playCheckedGame(bytes)) {
    std::fprintf(stderr, "broken invariant %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
