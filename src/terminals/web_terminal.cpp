#include "terminals/web_terminal.hpp"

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

std::size_t WebInput::read(char* buffer, std::size_t capacity) {
  const int got = rerizev_read_input(buffer, static_cast<int>(capacity));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

WebOutput::WebOutput() : Output(64 * 1024) {}

WebOutput::~WebOutput() { drain(); }

void WebOutput::emit(const char* bytes, std::size_t count) {
  rerizev_write_output(bytes, static_cast<int>(count));
}

void announceGameOver() { rerizev_game_over(); }

}  // namespace rerizev
