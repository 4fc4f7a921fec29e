// The game's one source of chance: a 15-bit linear congruential generator,
// seeded from the clock at the first draw unless a test seeded it first, and
// mapped onto inclusive ranges. Its state is the game's only global state.
#pragma once

#include <cstdint>

namespace rerizev {

// A value from lo to hi inclusive; bounds in the wrong order are exchanged.
// Every call draws exactly one value. Ranges wider than 32767 values yield
// 32768 evenly spaced values; the full 32-bit range always yields lo.
std::uint32_t random(std::uint32_t lo, std::uint32_t hi);

// Seeds the generator; after this the clock is never consulted.
void seedRandom(std::uint32_t seed);

// The next raw draw, 0 to 32767.
std::uint32_t nextRandomDraw();

}  // namespace rerizev
