// The game's one seam to the outside world: every answer is read, every text
// written, the screen cleared and every key waited for through a Console.
// Tests build one over string streams and a terminal that is no terminal, so
// a whole game runs in-process and its exact output bytes can be compared.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "console/utf8_translation.hpp"

namespace rerizev {

// Thrown by the Console when standard input has ended; runGame catches it once,
// ends the current line and ends the program with status 0.
struct EndOfInput {};

// What the console needs to know and do about the real terminal.
class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual bool outputIsTerminal() = 0;
  virtual bool inputIsTerminal() = 0;
  // True when the terminal's character set is UTF-8, as the locale says; the
  // console then translates each side that is a terminal.
  virtual bool speaksUtf8() { return false; }
  // Waits for one key press without echo and without Enter, discards any
  // further keys already typed and restores the terminal settings. Returns
  // false when input has ended. Called only when inputIsTerminal().
  virtual bool waitForKey() = 0;
  // Clears the screen and its scrollback and homes the cursor. Called only
  // when outputIsTerminal(). Writes the ANSI sequences to `out` unless a
  // terminal clears in its own way, which flushes `out` first.
  virtual void clearScreen(std::ostream& out);
};

// Stands for a pipe or a file on both sides: no clearing, line-read pauses.
class NoTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return false; }
  bool inputIsTerminal() override { return false; }
  bool waitForKey() override { return false; }
};

// Hands on the input in whatever pieces its source delivers, and flushes the
// output each time it must go back to the source: everything written reaches
// the screen before the game can block on input, and the number of writes
// follows the reads of input, not the number of lines.
class FlushingReader final : public std::streambuf {
 public:
  FlushingReader(std::streambuf& source, std::ostream& out);

 protected:
  int_type underflow() override;

 private:
  std::streambuf& source_;
  std::ostream& out_;
  char buffer_[8192];
};

class Console {
 public:
  // Writes through to `out` and reads from `in`; a side that is a terminal
  // speaking UTF-8 is translated from and to code page 850, chosen here once.
  Console(std::istream& in, std::ostream& out, Terminal& terminal);

  // Where every text of the game is written. Lines end with '\n'; the stream
  // is flushed only before reads and waits, never per line.
  std::ostream& out() { return out_; }

  // One answer line without its line feed and without one trailing carriage
  // return. A last line without a line feed is still a line. The output is
  // flushed first whenever the input must be read from its source.
  // Throws EndOfInput when input has ended with no further byte.
  std::string readLine();

  // Clears a terminal; writes nothing to a pipe or file.
  void clearScreen();

  // "Press any key to continue . . . ", a key (terminal) or a line (pipe),
  // then the end of the line. Throws EndOfInput when input has ended.
  void pause();

 private:
  // Present only for a side that is a UTF-8 terminal.
  std::unique_ptr<Utf8Output> utf8Output_;
  std::unique_ptr<Utf8Input> utf8Input_;
  std::ostream out_;
  Terminal& terminal_;
  FlushingReader reader_;
  std::istream lines_;
};

}  // namespace rerizev
