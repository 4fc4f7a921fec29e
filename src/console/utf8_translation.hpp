// The game's code page 850 on a terminal that speaks UTF-8: every byte the
// game writes goes out as the UTF-8 of its character, and every answer typed
// in UTF-8 reaches the game as code page 850. The console puts these in front
// of a side only when that side is such a terminal; pipes and files never
// pass through them, so their bytes stay exactly the game's own.
#pragma once

#include <cstddef>
#include <string>

#include "console/byte_source.hpp"
#include "console/output.hpp"

namespace rerizev {

// Appends the UTF-8 of one code page 850 byte.
void appendUtf8(char cp850, std::string& out);

// Turns UTF-8 into code page 850 a byte at a time, so a character may arrive
// split over several reads. A character the code page lacks, and every
// malformed piece (a stray continuation byte, a sequence broken off or cut by
// the end of input, an overlong or out-of-range form), becomes one '?'.
class Utf8Decoder {
 public:
  // Appends what the byte completes: nothing while a sequence is still open.
  void decode(char byte, std::string& out);
  // Input has ended: a sequence still open becomes '?'.
  void finish(std::string& out);

 private:
  void complete(std::string& out);

  char32_t character_ = 0;
  int length_ = 0;   // bytes of the open sequence, 0 when none is open
  int missing_ = 0;  // its continuation bytes still to come
};

// Writes code page 850 into it, UTF-8 comes out into the sink. Flushing it
// translates what it holds and flushes the sink; destroying it translates
// what it holds and leaves the sink's own flushing to the sink.
class Utf8Output final : public Output {
 public:
  explicit Utf8Output(Output& sink);
  ~Utf8Output() override;
  void flush() override;

 protected:
  void emit(const char* bytes, std::size_t count) override;

 private:
  Output& sink_;
  std::string translated_;
};

// Reads UTF-8 from the source and hands on code page 850. Like the source
// it takes what has arrived, and waits for more only to complete a
// character cut at the end of a read.
class Utf8Input final : public ByteSource {
 public:
  explicit Utf8Input(ByteSource& source);
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  ByteSource& source_;
  Utf8Decoder decoder_;
  std::string decoded_;  // translated and not yet handed on
  std::size_t handed_ = 0;
  bool ended_ = false;
  char raw_[4096];
};

}  // namespace rerizev
