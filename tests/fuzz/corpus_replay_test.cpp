// Replays the fuzzer's seed corpus and every input it has found a fault
// with: each is a whole game (four seed bytes, then standard input) that must
// end normally with all invariants holding after every turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/random.hpp"
#include "setup/run_game.hpp"
#include "support/game_script.hpp"
#include "support/invariants.hpp"

namespace rerizev::testing {
namespace {

namespace fs = std::filesystem;

void replay(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream read;
  read << stream.rdbuf();
  const std::string bytes = read.str();

  std::uint32_t seed = 0;
  std::size_t used = 0;
  for (; used < 4 && used < bytes.size(); ++used) {
    seed = seed << 8 | static_cast<unsigned char>(bytes[used]);
  }
  seedRandom(seed);
  ScriptedConsole scripted(std::string_view(bytes).substr(used));
  GameInvariants invariants;
  std::size_t turns = 0;
  EXPECT_EQ(runGame(scripted.console(),
                    [&](const Game& game) {
                      ++turns;
                      if (const auto broken = invariants.check(game)) {
                        ADD_FAILURE() << "after turn " << turns << ": " << *broken;
                      }
                    }),
            0);
}

TEST(FuzzCorpus, EveryKeptInputPlaysWithItsInvariantsIntact) {
  std::size_t replayed = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path root = fs::path(RERIZEV_FUZZ_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      replay(entry.path());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace rerizev::testing
