// Drives the game in-process from strings: a whole game from its standard
// input, or one dialogue over a console whose output can be read back.
// Expected texts are written in UTF-8 and turned into the game's code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/language.hpp"
#include "console/string_io.hpp"

namespace rerizev::testing {

// A whole run of the program over the input bytes, the generator seeded
// first so that every newspaper draw is known, in the language given.
// Returns the output bytes.
std::string runScript(std::string_view input, std::uint32_t seed = 1,
                      const Language& language = kFinnish);

// UTF-8 text with ä, ö, Ä and Ö turned into their code page 850 bytes;
// any other non-ASCII character fails the calling test.
std::string cp850(std::string_view utf8);

// The non-overlapping occurrences of `piece` in `text`.
std::size_t occurrences(std::string_view text, std::string_view piece);

// A console over a fixed input for testing one dialogue or table.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string_view input = "");
  Console& console() { return console_; }
  // Everything written so far.
  std::string output() { return out_.str(); }

 private:
  StringSource in_;
  StringOutput out_;
  NoTerminal terminal_;
  Console console_;
};

}  // namespace rerizev::testing
