// Standard output behind a 64 KiB buffer, written with as few system calls
// as the buffer allows. The console flushes it before every read of input,
// so a terminal sees each question in time; a pipe sees large writes. Bytes
// go out unchanged on every system: "\n" stays one byte on Windows too.
// Created once, by main; tests give it another descriptor.
#pragma once

#include <cstddef>

#include "console/output_buffer.hpp"

namespace rerizev {

class StandardOutput final : public OutputBuffer {
 public:
  // Writes to file descriptor 1, or to the one given.
  explicit StandardOutput(int descriptor = 1);
  ~StandardOutput() override;

 protected:
  // A reader that has gone away ends the game as it ends any filter (the
  // broken-pipe signal); any other error drops the bytes.
  void emit(const char* bytes, std::size_t count) override;

 private:
  int descriptor_;
};

}  // namespace rerizev
