/*
 * Runs the three asking loops over Console::answer. Each loop writes its prompt and reads a line.
 * An accepted line is reported to the terminal through took and returned; anything else asks
 * again. Numbers are read leniently from the start of the line and saturated, so huge values still
 * fail the range check instead of wrapping around.
 */
#include "console/input.hpp"

#include <algorithm>

#include "console/message.hpp"
#include "console/text.hpp"

namespace rerizev {
namespace {

constexpr std::size_t kMaxNameLength = 20;
// Any value above this is out of every range; accumulating stops growing here.
constexpr std::int64_t kBeyondRange = std::int64_t{1} << 33;

// The number at the start of an answer: leading blanks, one optional sign,
// then digits up to the first other byte. Nothing when there is no digit.
// Values beyond 32 bits are kept (saturated) so that they can be refused.
std::optional<std::int64_t> parseAnswerNumber(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  bool negative = false;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
    negative = line[at] == '-';
    ++at;
  }
  std::int64_t value = 0;
  bool anyDigit = false;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    anyDigit = true;
    // Saturation at 2^33 stops long inputs from overflowing; e.g. 99999999999 becomes 8589934592,
    // which is still above any 32-bit maximum.
    value = std::min(value * 10 + (line[at] - '0'), kBeyondRange);
  }
  if (!anyDigit) return std::nullopt;
  // A negative value is kept so that the range check refuses it with the message rather than
  // silently.
  return negative ? -value : value;
}

}  // namespace

std::uint32_t askNumber(Console& console, Topic topic, std::string prompt,
                        std::uint32_t minimum, std::uint32_t maximum, BlankAnswer blank) {
  // When the range holds one value, no prompt, question or took is issued.
  if (minimum == maximum) return minimum;
  const Question question{
      .topic = topic, .kind = AnswerKind::Number, .minimum = minimum, .maximum = maximum};
  for (;;) {
    console.out() << prompt;
    const std::string line = console.answer(question);
    // A blank line is taken only where the caller allows it; otherwise it has no digits and is
    // asked again below.
    if (blank == BlankAnswer::GivesMaximum && isBlankLine(line)) {
      console.took(question, line);
      return maximum;
    }
    const std::optional<std::int64_t> answer = parseAnswerNumber(line);
    // A line with no digit repeats the prompt with no error text.
    if (!answer) continue;
    // Text after the digits is ignored, e.g. "3 kpl" chooses 3; the comparisons are done in 64
    // bits, so negatives fail here.
    if (*answer >= minimum && *answer <= maximum) {
      console.took(question, line);
      return static_cast<std::uint32_t>(*answer);
    }
    say(console.out(), "VIRHE: Valinta pitää olla välillä %1$u - %2$u.\n"_msg, minimum,
        maximum);
  }
}

bool askYesNo(Console& console, Topic topic, std::string_view prompt) {
  const Question question{.topic = topic, .kind = AnswerKind::YesNo};
  for (;;) {
    console.out() << prompt;
    const std::string line = console.answer(question);
    // An empty line has no first letter to test, so it is asked again.
    if (line.empty()) continue;
    const AnswerLetters letters = console.letters();
    // Only the first byte is tested, e.g. in Finnish "kyllä" answers yes and "ei" no.
    if (isLetter(line.front(), letters.yes) || isLetter(line.front(), letters.no)) {
      console.took(question, line);
      return isLetter(line.front(), letters.yes);
    }
  }
}

std::optional<std::string> askName(Console& console, Topic topic, std::string_view prompt,
                                   const NameCheck& check) {
  const Question question{.topic = topic, .kind = AnswerKind::Name};
  for (;;) {
    console.out() << prompt;
    std::string line = console.answer(question);
    // The length is counted in bytes of the line as read, before the caller's check ever sees it.
    if (line.size() > kMaxNameLength) {
      console.out() << "VIRHE: Nimen pituus pitää olla välillä 1 - 20. \n"_msg;
      continue;
    }
    // An empty check function is skipped; a refusal prints its text on a line of its own and asks
    // again.
    if (check) {
      if (const auto refusal = check(line)) {
        console.out() << *refusal << '\n';
        continue;
      }
    }
    // A blank line that passed both checks ends the list and is not reported through took.
    if (isBlankLine(line)) return std::nullopt;
    console.took(question, line);
    return line;
  }
}

}  // namespace rerizev
