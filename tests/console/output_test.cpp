#include "console/output.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "console/string_io.hpp"

namespace rerizev {
namespace {

// Numbers come out as plain decimals, whatever their type; single bytes
// come out as themselves.
TEST(Output, WritesTextBytesAndDecimalNumbers) {
  StringOutput out;
  out << "Rahat: " << std::uint32_t{4294967295u} << ' ' << std::int64_t{-1234567890123}
      << ' ' << std::numeric_limits<std::int64_t>::min() << ' ' << std::size_t{0} << ' '
      << std::string("\x84\x94") << '\n';
  EXPECT_EQ(out.str(),
            "Rahat: 4294967295 -1234567890123 -9223372036854775808 0 \x84\x94\n");
}

// Writes of every size, a byte at a time and in pieces longer than the
// buffer, arrive whole and in order, and nothing is sent on before a flush
// but what no longer fits.
TEST(Output, KeepsEveryByteInOrderAcrossItsBuffer) {
  StringOutput out;
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    const char byte = static_cast<char>('a' + i % 26);
    out << byte;
    expected += byte;
  }
  const std::string longPiece(3 * 4096 + 7, 'x');
  out << longPiece << "loppu";
  expected += longPiece + "loppu";
  EXPECT_LT(out.flushed().size(), expected.size());
  out.flush();
  EXPECT_EQ(out.flushed(), expected);
}

}  // namespace
}  // namespace rerizev
