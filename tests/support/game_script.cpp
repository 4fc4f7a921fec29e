/*
 * Runs scripted games and dialogues over string input and reads back the output bytes. It also
 * converts expected UTF-8 text into the game's code page and counts occurrences in the output.
 */
#include "support/game_script.hpp"

#include <gtest/gtest.h>

#include "console/random.hpp"
#include "setup/run_game.hpp"

namespace rerizev::testing {

std::string runScript(std::string_view input, std::uint32_t seed,
                      const Language& language) {
  seedRandom(seed);
  ScriptedConsole scripted(input);
  // A whole run is expected to end with status 0, and the output is returned either way so the
  // test can still inspect it.
  EXPECT_EQ(runGame(scripted.console(), {.language = &language}), 0);
  return scripted.output();
}

// Counting resumes past each match, so "aaaa" holds "aa" twice, not three times.
std::size_t occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// ASCII is copied as it is; only two-byte sequences led by 0xC3, with one of four second bytes,
// are converted. Anything else fails the test and returns what was converted so far.
std::string cp850(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      bytes.push_back(utf8[i]);
      continue;
    }
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    char letter = 0;
    if (byte == 0xC3) {
      switch (next) {
        case 0xA4: letter = '\x84'; break;
        case 0xB6: letter = '\x94'; break;
        case 0x84: letter = '\x8E'; break;
        case 0x96: letter = '\x99'; break;
        default: break;
      }
    }
    if (letter == 0) {
      ADD_FAILURE() << "no code page 850 byte for the text at byte " << i;
      return bytes;
    }
    bytes.push_back(letter);
    // Skips the second byte of the sequence just converted.
    ++i;
  }
  return bytes;
}

// in_, out_ and terminal_ are declared before console_, so they are built before console_ takes
// references to them.
ScriptedConsole::ScriptedConsole(std::string_view input)
    : in_(std::string(input)), console_(in_, out_, terminal_) {}

}  // namespace rerizev::testing
