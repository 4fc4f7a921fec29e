#include "console/web_terminal.hpp"

#include <emscripten.h>

// The page's side of the terminal: the functions the page puts on the
// module when it starts a game (readInput, waitForKey, writeOutput,
// gameOver). The two waits return promises; Asyncify suspends the game
// until they settle.

// Copies at most `capacity` bytes of the line being handed over into
// `buffer`; the count, or -1 when there is no more input.
EM_ASYNC_JS(int, rerizev_read_input, (char* buffer, int capacity), {
  const bytes = await Module.readInput(capacity);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_ASYNC_JS(int, rerizev_wait_for_key, (), {
  return (await Module.waitForKey()) ? 1 : 0;
});

EM_JS(void, rerizev_write_output, (const char* bytes, int count), {
  Module.writeOutput(HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, rerizev_game_over, (), { Module.gameOver(); });

namespace rerizev {

bool WebTerminal::waitForKey() { return rerizev_wait_for_key() != 0; }

WebInput::int_type WebInput::underflow() {
  const int got = rerizev_read_input(buffer_, static_cast<int>(sizeof buffer_));
  if (got <= 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(buffer_[0]);
}

WebOutput::WebOutput() : buffer_(64 * 1024) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

WebOutput::int_type WebOutput::overflow(int_type byte) {
  sync();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int WebOutput::sync() {
  if (pptr() > pbase()) rerizev_write_output(pbase(), static_cast<int>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return 0;
}

void announceGameOver() { rerizev_game_over(); }

}  // namespace rerizev
