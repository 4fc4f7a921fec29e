// The game's one source of chance: a 15-bit linear congruential generator,
// seeded from the clock at the first draw unless a test seeded it first, and
// mapped onto inclusive ranges. Its state is the game's only global state.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rerizev {

// A value from lo to hi inclusive; bounds in the wrong order are exchanged.
// Every call draws exactly one value. Ranges wider than 32767 values yield
// 32768 evenly spaced values; the full 32-bit range always yields lo.
std::uint32_t random(std::uint32_t lo, std::uint32_t hi);

// Seeds the generator; after this the clock is never consulted.
void seedRandom(std::uint32_t seed);

// A seed written as decimal digits, 0 to 4294967295; nothing for any other
// text. The web page passes its seed to the game this way.
std::optional<std::uint32_t> parseSeed(std::string_view text);

// The next raw draw, 0 to 32767.
std::uint32_t nextRandomDraw();

}  // namespace rerizev
