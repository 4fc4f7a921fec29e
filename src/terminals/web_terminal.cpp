#include "terminals/web_terminal.hpp"

#include <emscripten.h>

#include <string>

#include "console/utf8_translation.hpp"

// The page's side of the terminal: the functions the page puts on the
// module when it starts a game (readInput, waitForKey, writeOutput,
// gameOver, and, when the page listens, question and answered, and, when
// it paces the computer traders, linger). The waits return promises;
// Asyncify suspends the game until they settle.

// clang-format off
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

// Lingers over a computer's answer (why 0) or the screen it left (why 1)
// for up to `ms` milliseconds, when the page has put a linger on the module.
EM_ASYNC_JS(void, rerizev_linger, (int why, int ms), {
  if (Module.linger) await Module.linger(why, ms);
});

EM_JS(void, rerizev_write_output, (const char* bytes, int count), {
  Module.writeOutput(HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, rerizev_game_over, (), { Module.gameOver(); });

// The columns of the page's terminal now, or 0 when the page tells none.
EM_JS(int, rerizev_columns, (), { return Module.columns ? Module.columns() | 0 : 0; });

// A question: its topic and kind by their numbers in question.hpp, its
// range, the registration number of the player whose turn it is, -1 for
// none, and the answer letters of the game's language in UTF-8, yes, no and
// quit ("KEL" in Finnish, "YNQ" in English), for the keypad's buttons; and
// each answer the game takes, in UTF-8 (empty for a pause).
EM_JS(void, rerizev_question, (int topic, int kind, int minimum, int maximum, int turn_of,
                               const char* letters, int count), {
  if (Module.question) {
    Module.question(topic, kind, minimum >>> 0, maximum >>> 0, turn_of,
                    UTF8ToString(letters, count));
  }
});

EM_JS(void, rerizev_answered, (int topic, int kind, int minimum, int maximum, int turn_of,
                               const char* line, int count), {
  if (Module.answered) {
    Module.answered(topic, kind, minimum >>> 0, maximum >>> 0, turn_of, UTF8ToString(line, count));
  }
});
// clang-format on

namespace rerizev {

namespace {

int turnOf(const Question& question) {
  return question.turnOf ? static_cast<int>(*question.turnOf) : -1;
}

}  // namespace

void WebTerminal::asking(const Question& question) {
  std::string letters;
  for (const char letter : {question.letters.yes, question.letters.no, question.letters.quit}) {
    appendUtf8(letter, letters);
  }
  rerizev_question(static_cast<int>(question.topic), static_cast<int>(question.kind),
                   static_cast<int>(question.minimum), static_cast<int>(question.maximum),
                   turnOf(question), letters.data(), static_cast<int>(letters.size()));
}

void WebTerminal::answered(const Question& question, std::string_view line) {
  std::string text;
  for (const char byte : line) appendUtf8(byte, text);
  rerizev_answered(static_cast<int>(question.topic), static_cast<int>(question.kind),
                   static_cast<int>(question.minimum), static_cast<int>(question.maximum),
                   turnOf(question), text.data(), static_cast<int>(text.size()));
}

bool WebTerminal::waitForKey() { return rerizev_wait_for_key() != 0; }

std::optional<std::size_t> WebTerminal::columns() {
  const int columns = rerizev_columns();
  if (columns <= 0) return std::nullopt;
  return static_cast<std::size_t>(columns);
}

void WebTerminal::linger(Linger why, std::chrono::milliseconds wait) {
  rerizev_linger(why == Linger::BeforeAnswer ? 0 : 1, static_cast<int>(wait.count()));
}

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
