// Where the game writes: text and numbers gather in a buffer of the output's
// own, and each full buffer, and whatever it holds at a flush, goes on to
// emit(). Standard output, the UTF-8 translation, the web page and the
// tests' outputs differ only in where the bytes go. Plain bytes and decimal
// numbers are all the game ever writes, so nothing here knows of locales;
// the output only carries the language its texts are said in.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "console/language.hpp"
#include "console/line_layout.hpp"

namespace rerizev {

class Output {
 public:
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  virtual ~Output() = default;

  Output& operator<<(std::string_view text) {
    if (text.size() <= buffer_.size() - used_) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
      return *this;
    }
    return writeLong(text);
  }

  Output& operator<<(char byte) {
    if (used_ == buffer_.size()) drain();
    buffer_[used_++] = byte;
    return *this;
  }

  // A whole number in plain decimal, with a minus sign when negative.
  // Single bytes are characters, never numbers, so they are not taken here.
  template <std::integral Number>
  requires(sizeof(Number) > 1) Output& operator<<(Number value) {
    char digits[24];
    const char* const end =
        std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  // Sends on everything written so far.
  virtual void flush() { drain(); }

  // The language of the game's texts written here; Finnish unless set.
  const Language& language() const { return *language_; }
  void setLanguage(const Language& language) { language_ = &language; }

  // The columns a line written here may take: the screen's width, 80
  // unless set. Below kFullColumns every line is wrapped to the width
  // (./line_layout.hpp), and the game lays its tables out narrow.
  static constexpr std::size_t kFullColumns = LineLayout::kFullColumns;
  std::size_t columns() const { return layout_.columns(); }
  bool narrow() const { return layout_.narrow(); }
  // The width from now on, for what is written after this call.
  void setColumns(std::size_t columns) {
    drain();
    layout_.setColumns(columns);
  }
  // The cursor is at the start of a line (a terminal has echoed Enter).
  void lineEnded() {
    drain();
    layout_.lineEnded();
  }

 protected:
  explicit Output(std::size_t capacity);

  // Sends the bytes on. Called only with bytes, never with an empty piece.
  virtual void emit(const char* bytes, std::size_t count) = 0;
  // emit(), through the layout below full width.
  void send(const char* bytes, std::size_t count);
  // Emits what the buffer holds and empties it. A derived destructor calls
  // it, so that nothing written is lost at the end.
  void drain();

 private:
  Output& writeLong(std::string_view text);

  std::vector<char> buffer_;
  std::size_t used_ = 0;
  const Language* language_ = &kFinnish;
  LineLayout layout_;
};

}  // namespace rerizev
