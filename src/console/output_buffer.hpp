// The one way the game's output is buffered: bytes gather in a buffer of
// the stream's own, and each full buffer, and whatever it holds at a flush,
// goes on to emit(). Standard output, the UTF-8 translation and the web
// page's output differ only in where the bytes go.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace rerizev {

class OutputBuffer : public std::streambuf {
 public:
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

 protected:
  explicit OutputBuffer(std::size_t size);

  // Sends the bytes on. Called only with bytes, never with an empty piece.
  virtual void emit(const char* bytes, std::size_t count) = 0;
  // Emits what the buffer holds and empties it. A derived destructor calls
  // it, so that nothing written is lost at the end.
  void drain();

  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  std::vector<char> buffer_;
};

}  // namespace rerizev
