// A whole game played from fuzzer bytes with the game's invariants checked
// after every turn: the first four bytes seed the generator, the rest is
// standard input, and the output is formatted and dropped. The same bytes
// are played twice: by people only, and with one to three computer traders
// (as the seed chooses) before the people, in English when the seed is odd,
// laid out for 80 columns or a narrow width (as the seed chooses), every
// line of a narrow game within its width.
// Shared by the
// fuzzer and by the test that replays what it kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rerizev::testing {

// The first invariant broken, with the turn after which it was seen;
// nothing when the game ran to the end of its input with all of them intact.
std::optional<std::string> playCheckedGame(std::string_view bytes);

}  // namespace rerizev::testing
