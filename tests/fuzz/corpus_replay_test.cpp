// Replays the fuzzer's seed corpus and every input it has found a fault
// with: each is a whole game (four seed bytes, then standard input) that must
// end normally with all invariants holding after every turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/checked_game.hpp"

namespace rerizev::testing {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryKeptInputPlaysWithItsInvariantsIntact) {
  std::size_t replayed = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path root = fs::path(RERIZEV_FUZZ_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      const auto broken = playCheckedGame(bytes.str());
      EXPECT_FALSE(broken) << *broken;
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace rerizev::testing
