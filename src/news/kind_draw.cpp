#include "news/kind_draw.hpp"

#include <cstdint>

#include "console/random.hpp"

namespace rerizev {

const Item& drawKind(const Game& game) {
  const auto kinds = static_cast<std::uint32_t>(game.itemKinds.size());
  return game.itemKinds[random(0, kinds - 1)];
}

}  // namespace rerizev
