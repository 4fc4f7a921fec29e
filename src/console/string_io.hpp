// Input from a string and output into one: a whole game, or one dialogue,
// driven in-process and its exact bytes read back. Used by the tests, the
// fuzzer and the benchmarks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/byte_source.hpp"
#include "console/output.hpp"

namespace rerizev {

// Hands out the string, at most `piece` bytes per read, then ends.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes = {}, std::size_t piece = 8192)
      : bytes_(std::move(bytes)), piece_(piece) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, piece_, bytes_.size() - at_});
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// Keeps everything written. str() is all of it, flushed() only what has
// been flushed, which is what a terminal would have shown by then.
class StringOutput final : public Output {
 public:
  StringOutput() : Output(4096) {}
  const std::string& str() {
    drain();
    return bytes_;
  }
  const std::string& flushed() const { return bytes_; }

 protected:
  void emit(const char* bytes, std::size_t count) override {
    bytes_.append(bytes, count);
  }

 private:
  std::string bytes_;
};

// Output that is written as usual and then dropped.
class DiscardingOutput final : public Output {
 public:
  DiscardingOutput() : Output(64 * 1024) {}

 protected:
  void emit(const char*, std::size_t) override {}
};

}  // namespace rerizev
