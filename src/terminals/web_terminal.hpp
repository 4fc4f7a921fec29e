// The terminal on the game's web page. The page shows the output and hands
// over what the player types, both in UTF-8, so the console translates as on
// any UTF-8 terminal. Answers are typed and edited on the page and arrive
// line by line on Enter; a pause waits for one key press. Waiting never
// blocks the browser: the game is suspended until the page answers. Built
// only for the browser, and created once, by the web main.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/byte_source.hpp"
#include "console/console.hpp"
#include "console/output.hpp"
#include "console/question.hpp"

namespace rerizev {

class WebTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return true; }
  bool speaksUtf8() override { return true; }
  // The page's terminal's width, when the page tells it.
  std::optional<std::size_t> columns() override;
  // One key press, typed-ahead input dropped, as on a real terminal.
  bool waitForKey() override;
  // Each question and its answer, told to the page (a shared game needs to
  // know whose question it is); nothing when the page does not listen.
  void asking(const Question& question) override;
  void answered(const Question& question, std::string_view line) override;
  // Left to the page, which waits and takes a key as it likes.
  void linger(Linger why, std::chrono::milliseconds wait) override;
};

// The lines the player has typed, in the pieces the console asks for.
class WebInput final : public ByteSource {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override;
};

// The game's output, handed to the page whenever it is flushed.
class WebOutput final : public Output {
 public:
  WebOutput();
  ~WebOutput() override;

 protected:
  void emit(const char* bytes, std::size_t count) override;
};

// Tells the page that the game is over and its last screen is final.
void announceGameOver();

}  // namespace rerizev
