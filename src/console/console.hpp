// The game's one seam to the outside world: every answer is read, every text
// written, the screen cleared and every key waited for through a Console.
// Tests build one over strings and a terminal that is no terminal, so
// a whole game runs in-process and its exact output bytes can be compared.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/byte_source.hpp"
#include "console/output.hpp"
#include "console/question.hpp"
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
  // The terminal's width in columns, when it tells one; asked at every
  // clearing of the screen, so that a resized terminal takes effect at the
  // next screen.
  virtual std::optional<std::size_t> columns() { return std::nullopt; }
  // Waits for one key press without echo and without Enter, discards any
  // further keys already typed and restores the terminal settings. Returns
  // false when input has ended. Called only when inputIsTerminal().
  virtual bool waitForKey() = 0;
  // Clears the screen and its scrollback and homes the cursor. Called only
  // when outputIsTerminal(). Writes the ANSI sequences to `out` unless a
  // terminal clears in its own way, which flushes `out` first.
  virtual void clearScreen(Output& out);
  // Told of each question as it is asked, whoever answers it, and of each
  // answer the game takes: a number in range, K or E, a name (not the blank
  // line that ends a list), the line after a prompt to go on, and an empty
  // line for a pause. The web page shows whose turn it is and learns the
  // players' names from them, without a rule of the game of its own.
  virtual void asking(const Question&) {}
  virtual void answered(const Question&, std::string_view) {}
  // Why the console lingers: before a computer answer is written, or before
  // the screen that a computer's answers left is cleared.
  enum class Linger { BeforeAnswer, BeforeClear };
  // Called, when both sides are terminals and the pace is not 0, with all
  // output flushed, so that people can follow the computer traders: waits
  // up to `wait`, and less when a key is pressed meanwhile, which is
  // discarded with anything else typed ahead, never taken as an answer.
  // The default waits for nothing.
  virtual void linger(Linger, std::chrono::milliseconds /*wait*/) {}
};

// Stands for a pipe or a file on both sides: no clearing, line-read pauses.
class NoTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return false; }
  bool inputIsTerminal() override { return false; }
  bool waitForKey() override { return false; }
};

class Console {
 public:
  // Writes through to `out` and reads from `in`; a side that is a terminal
  // speaking UTF-8 is translated from and to code page 850, chosen here once.
  Console(ByteSource& in, Output& out, Terminal& terminal);

  // Where every text of the game is written. Lines end with '\n'; the output
  // is flushed only before reads and waits, never per line.
  Output& out() { return out_; }

  // One answer line without its line feed and without one trailing carriage
  // return. A last line without a line feed is still a line. The output is
  // flushed first whenever the input must be read from its source, and the
  // source is asked only for what has arrived, so that everything written
  // reaches the screen before the game can block on input, and the number
  // of writes follows the reads of input, not the number of lines.
  // Throws EndOfInput when input has ended with no further byte.
  std::string readLine();

  // The answer to a question whose prompt has just been written: from the
  // answer source when it answers, written after the prompt with its line
  // end as a terminal echoes typing (on a pipe too); else readLine().
  std::string answer(Question question);

  // The answer letters of the game's language.
  AnswerLetters letters() const;

  // Tells the terminal that the game took this answer to the question.
  void took(Question question, std::string_view line);

  // Lets `source` answer questions before the keyboard; nullptr for none.
  void setAnswerSource(AnswerSource* source) { answers_ = source; }

  // How long the terminal lingers before each answer of the answer source;
  // three times as long before a screen those answers left is cleared.
  // Nothing by default, and never on a pipe or a file: the bytes written
  // are the same whatever the pace.
  void setPace(std::chrono::milliseconds pace) { pace_ = pace; }

  // Marks whose turn it is, by registration number, for every question
  // until the turn ends.
  class Turn {
   public:
    Turn(Console& console, std::uint32_t player) : console_(console) {
      console_.turnOf_ = player;
    }
    ~Turn() { console_.turnOf_.reset(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Console& console_;
  };

  // The width the game lays its screens out for: `fixed` when given (at
  // least kLeastColumns), else a terminal's own width, looked at again at
  // every clearing of the screen; 80 for a pipe, a file, or a terminal
  // that tells none.
  static constexpr std::size_t kLeastColumns = 40;
  void setColumns(std::optional<std::size_t> fixed);

  // Clears a terminal; writes nothing to a pipe or file.
  void clearScreen();

  // "Press any key to continue . . . ", a key (terminal) or a line (pipe),
  // then the end of the line. Throws EndOfInput when input has ended. An
  // answer source that answers presses the key: nothing is echoed.
  void pause();

 private:
  // Reads what has arrived into the empty buffer; false when input has
  // ended, and from then on without asking the source again.
  bool fill();
  // A key on a terminal, a line on a pipe.
  void waitForKeyOrLine();
  // Lets the terminal linger for `wait`, when it paces the answer source.
  void linger(Terminal::Linger why, std::chrono::milliseconds wait);
  // Sets the layout's width from the option or the terminal.
  void updateColumns();

  // Present only for a side that is a UTF-8 terminal.
  std::unique_ptr<Utf8Output> utf8Output_;
  std::unique_ptr<Utf8Input> utf8Input_;
  // The game's own bytes, before any translation: widths count them.
  Output& out_;
  ByteSource& in_;
  Terminal& terminal_;
  AnswerSource* answers_ = nullptr;
  std::chrono::milliseconds pace_{0};
  // True from an answer of the source to the next keyboard answer or clear.
  bool sourceAnswered_ = false;
  std::optional<std::uint32_t> turnOf_;
  std::optional<std::size_t> fixedColumns_;
  char buffer_[8192];
  std::size_t begin_ = 0;  // the unread bytes of the buffer
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace rerizev
