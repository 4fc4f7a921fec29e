// The screen's width for everything the game writes. At kFullColumns or
// more the bytes pass untouched; below, each line longer than the width is
// wrapped at its last space that fits (a word longer than the width is the
// only thing ever cut), so that no line is wider than the screen. Widths
// count bytes, as every letter the game writes is one code page 850 byte;
// escape sequences take no column, and the one that homes the cursor
// starts a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rerizev {

class LineLayout {
 public:
  static constexpr std::size_t kFullColumns = 80;

  std::size_t columns() const { return columns_; }
  bool narrow() const { return columns_ < kFullColumns; }
  // The width from now on; what is already written keeps its layout.
  void setColumns(std::size_t columns);

  // Appends `bytes`, laid out, to `out`. Everything given goes out at once
  // (a question must be on the screen before its answer is read), so a
  // line can later be broken only after what has gone out of it.
  void layOut(std::string_view bytes, std::string& out);

  // The cursor is at the start of a line (a terminal has echoed Enter).
  void lineEnded();

 private:
  void breakLine(std::string& out);

  std::size_t columns_ = kFullColumns;
  std::string line_;            // the line's bytes since the last break, this call's
  std::size_t column_ = 0;      // columns taken on the screen's line
  std::size_t sent_ = 0;        // of which gone out in an earlier call
  std::size_t heldSpaces_ = 0;  // spaces past the width, dropped at a break
  enum class Escape { None, Start, Sequence } escape_ = Escape::None;
};

}  // namespace rerizev
