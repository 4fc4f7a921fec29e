// Standard input and output as the game reads and writes them. Output goes
// out behind a 64 KiB buffer, written with as few system calls as the
// buffer allows; the console flushes it before every read of input, so a
// terminal sees each question in time and a pipe sees large writes. Bytes
// pass unchanged both ways on every system: "\n" stays one byte on Windows
// too. Created once, by main; tests give them other descriptors.
#pragma once

#include <cstddef>

#include "console/byte_source.hpp"
#include "console/output.hpp"

namespace rerizev {

class StandardOutput final : public Output {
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

class StandardInput final : public ByteSource {
 public:
  // Reads file descriptor 0, or the one given.
  explicit StandardInput(int descriptor = 0) : descriptor_(descriptor) {}

  // One read of what has arrived; an error ends input as its end does.
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  int descriptor_;
};

}  // namespace rerizev
