// The three ways an answer line is taken: a number within an inclusive range,
// a K/E answer and a name of at most 20 bytes where a blank line ends a list.
// Invalid answers never end a question: they are asked again. Each question
// names its topic, which goes with it to whoever answers it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace rerizev {

// How askNumber takes a blank answer: list choices ask again; amounts take
// the largest allowed value, so Enter alone buys, sells or gives the most.
enum class BlankAnswer { AsksAgain, GivesMaximum };

// A number from `minimum` to `maximum`, both inclusive. A range of one value
// returns it without asking. Lines without digits are asked again silently;
// numbers out of range (negative or above 4294967295 included) get the range
// message first.
std::uint32_t askNumber(Console& console, Topic topic, std::string prompt,
                        std::uint32_t minimum, std::uint32_t maximum,
                        BlankAnswer blank = BlankAnswer::AsksAgain);

// True for an answer beginning with K or k, false for E or e (the letters
// of the game's language); anything else is asked again without a message.
bool askYesNo(Console& console, Topic topic, std::string_view prompt);

// Refusal text for a name that passed the length rule, or nothing.
using NameCheck = std::function<std::optional<std::string_view>(const std::string&)>;

// A name of 1 to 20 bytes exactly as typed, or nothing when the line is
// blank (the end of the list). The length is checked first, then `check`,
// then blankness; a refused line asks again with the same prompt.
std::optional<std::string> askName(Console& console, Topic topic, std::string_view prompt,
                                   const NameCheck& check = {});

}  // namespace rerizev
