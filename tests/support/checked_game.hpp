// A whole game played from fuzzer bytes with the game's invariants checked
// after every turn: the first four bytes seed the generator, the rest is
// standard input, and the output is formatted and dropped. Shared by the
// fuzzer and by the test that replays what it kept.
#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace rerizev::testing {

// Output that is formatted as usual and then dropped.
class DiscardingBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The first invariant broken, with the turn after which it was seen;
// nothing when the game ran to the end of its input with all of them intact.
std::optional<std::string> playCheckedGame(std::string_view bytes);

}  // namespace rerizev::testing
