// The invariants a running game keeps after every turn, checked by the
// fuzzer and by the regression tests that replay what it found.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "model/game.hpp"

namespace rerizev::testing {

class GameInvariants {
 public:
  // The first invariant the game breaks, described; nothing when all hold.
  // Remembers the number of units, which may only grow from call to call.
  std::optional<std::string> check(const Game& game);

 private:
  std::size_t unitsSeen_ = 0;
};

}  // namespace rerizev::testing
