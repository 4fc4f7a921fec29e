/*
 * Draws one position from 0 to the kind count minus one.
 */
#include "news/kind_draw.hpp"

#include "console/random.hpp"

namespace rerizev {

std::uint32_t drawKind(const Game& game) {
  const auto kinds = static_cast<std::uint32_t>(game.itemKinds.size());
  return random(0, kinds - 1);
}

}  // namespace rerizev
