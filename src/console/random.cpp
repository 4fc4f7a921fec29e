/*
 * Keeps one generator in a function-local static, seeded from the clock at the first draw unless
 * seedRandom() ran first; each draw steps the linear congruential state and returns its bits 16 to
 * 30.
 */
#include "console/random.hpp"

#include <ctime>

namespace rerizev {
namespace {

struct Generator {
  std::uint32_t state = 0;
  bool seeded = false;
};

Generator& generator() {
  static Generator instance;
  return instance;
}

}  // namespace

void seedRandom(std::uint32_t seed) {
  generator().state = seed;
  generator().seeded = true;
}

std::optional<std::uint32_t> parseSeed(std::string_view text) {
  // Eleven or more digits always exceed 4294967295, and ten digits cannot overflow the 64-bit sum.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::uint32_t nextRandomDraw() {
  Generator& g = generator();
  if (!g.seeded) seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  g.state = g.state * 1103515245u + 12345u;
  return (g.state >> 16) & 0x7FFFu;
}

std::uint32_t random(std::uint32_t lo, std::uint32_t hi) {
  if (lo > hi) return random(hi, lo);
  const std::uint32_t count = hi - lo + 1;  // 0 for the full 32-bit range
  const std::uint32_t draw = nextRandomDraw();
  // Here draw * count stays below 2^30; for 1 to 6, a draw of 16384 gives 1 + 98304 / 32768 = 4.
  if (count <= 32767) return lo + draw * count / 32768;
  return lo + draw * (count / 32768);
}

}  // namespace rerizev
