// Where answers come from: standard input, the UTF-8 translation in front
// of it, the web page's typing, a test's string.
#pragma once

#include <cstddef>

namespace rerizev {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Waits until at least one byte has arrived, then copies at most
  // `capacity` of the bytes that have, without waiting for more: a terminal
  // or a pipe never blocks once something is there. Returns the count, or 0
  // when input has ended.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

}  // namespace rerizev
