#include "console/line_layout.hpp"

namespace rerizev {

void LineLayout::setColumns(std::size_t columns) {
  columns_ = columns;
  heldSpaces_ = 0;
}

void LineLayout::lineEnded() {
  escape_ = Escape::None;
  column_ = 0;
  sent_ = 0;
  heldSpaces_ = 0;
}

// Ends the screen's line before the word being written: at the last space
// of the line, or where an earlier call left it, or, for a word wider than
// the screen, right here.
void LineLayout::breakLine(std::string& out) {
  const std::size_t space = heldSpaces_ > 0 ? line_.size() : line_.rfind(' ');
  if (space != std::string::npos) {
    out.append(line_, 0, space);
    out += '\n';
    line_.erase(0, space == line_.size() ? space : space + 1);
  } else if (sent_ > 0) {
    out += '\n';
  } else {
    out += line_;
    out += '\n';
    line_.clear();
  }
  heldSpaces_ = 0;
  sent_ = 0;
  column_ = line_.size();
}

void LineLayout::layOut(std::string_view bytes, std::string& out) {
  for (const char byte : bytes) {
    // A line end ends the line, even inside an escape sequence (a name
    // may hold a lone ESC: answers are taken as they come), as a terminal
    // carries out a control byte wherever it comes.
    if (byte == '\n') {
      out += line_;
      out += '\n';
      line_.clear();
      lineEnded();
      continue;
    }
    if (escape_ != Escape::None) {
      line_ += byte;
      if (escape_ == Escape::Start) {
        escape_ = byte == '[' ? Escape::Sequence : Escape::None;
      } else if (byte >= 0x40 && byte <= 0x7e) {
        escape_ = Escape::None;
        // The cursor home: a line of its own begins.
        if (byte == 'H') {
          out += line_;
          line_.clear();
          lineEnded();
        }
      }
      continue;
    }
    if (byte == '\x1b') {
      line_ += byte;
      escape_ = Escape::Start;
      continue;
    }
    if (column_ >= columns_) {
      if (byte == ' ') {
        ++heldSpaces_;
        continue;
      }
      breakLine(out);
    }
    line_ += byte;
    ++column_;
  }
  out += line_;
  sent_ = column_;
  line_.clear();
}

}  // namespace rerizev
