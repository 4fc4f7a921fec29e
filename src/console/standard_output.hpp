// Standard output behind a 64 KiB buffer, written with as few system calls
// as the buffer allows. The console flushes it before every read of input,
// so a terminal sees each question in time; a pipe sees large writes. Bytes
// go out unchanged on every system: "\n" stays one byte on Windows too.
// Created once, by main; tests give it another descriptor.
#pragma once

#include <streambuf>
#include <vector>

namespace rerizev {

class StandardOutput final : public std::streambuf {
 public:
  // Writes to file descriptor 1, or to the one given.
  explicit StandardOutput(int descriptor = 1);
  ~StandardOutput() override;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

 protected:
  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  // Writes out the buffer. A reader that has gone away ends the game as it
  // ends any filter (the broken-pipe signal); any other error drops the bytes.
  void drain();

  int descriptor_;
  std::vector<char> buffer_;
};

}  // namespace rerizev
