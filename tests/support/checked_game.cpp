#include "support/checked_game.hpp"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "console/console.hpp"
#include "console/language.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "support/invariants.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev::testing {

namespace {

// Output that is dropped, but for the widest line it held, counted in the
// columns a terminal gives it: a control byte takes none (a name may hold
// any byte: answers are taken as they come), and neither does an escape
// sequence, ESC and the byte after it, or ESC [ up to its final byte; a
// line end ends the line wherever it comes.
class WidthOutput final : public Output {
 public:
  WidthOutput() : Output(64 * 1024) {}
  std::size_t widest() {
    drain();
    return widest_;
  }

 protected:
  void emit(const char* bytes, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == '\n') {
        column_ = 0;
        escape_ = Escape::None;
      } else if (escape_ == Escape::Start) {
        escape_ = byte == '[' ? Escape::Sequence : Escape::None;
      } else if (escape_ == Escape::Sequence) {
        if (byte >= 0x40 && byte <= 0x7e) escape_ = Escape::None;
      } else if (byte == 0x1b) {
        escape_ = Escape::Start;
      } else if (byte >= 0x20 && byte != 0x7f && ++column_ > widest_) {
        widest_ = column_;
      }
    }
  }

 private:
  std::size_t column_ = 0;
  std::size_t widest_ = 0;
  enum class Escape { None, Start, Sequence } escape_ = Escape::None;
};

// The widths the games with computer traders are laid out for, as the
// seed chooses.
constexpr std::size_t kWidths[] = {80, 40, 48, 60, 79};

std::optional<std::string> playOnce(std::uint32_t seed, std::string_view input,
                                    std::size_t computers, const Language& language,
                                    std::size_t columns = 80) {
  seedRandom(seed);
  StringSource in{std::string(input)};
  WidthOutput out;
  NoTerminal terminal;
  Console console(in, out, terminal);
  console.setColumns(columns);
  GameInvariants invariants;
  std::size_t turns = 0;
  std::optional<std::string> firstBroken;
  GameOptions options;
  options.language = &language;
  options.computers = computerTraders(computers);
  options.afterEveryTurn = [&](const Game& game) {
    ++turns;
    if (firstBroken) return;
    if (const auto broken = invariants.check(game)) {
      firstBroken = "after turn " + std::to_string(turns) + ": " + *broken;
    }
  };
  runGame(console, std::move(options));
  // On a pipe nothing is cleared, and a long line stays one: only a
  // narrow layout must keep every line within its width.
  if (!firstBroken && columns < 80 && out.widest() > columns) {
    firstBroken = "a line of " + std::to_string(out.widest()) + " columns at " +
                  std::to_string(columns);
  }
  if (firstBroken && computers > 0) {
    *firstBroken =
        "with " + std::to_string(computers) + " computer traders, in " +
        std::string(language.code) + ", " + *firstBroken;
  }
  return firstBroken;
}

}  // namespace

std::optional<std::string> playCheckedGame(std::string_view bytes) {
  std::uint32_t seed = 0;
  std::size_t used = 0;
  for (; used < 4 && used < bytes.size(); ++used) {
    seed = seed << 8 | static_cast<unsigned char>(bytes[used]);
  }
  const std::string_view input = bytes.substr(used);
  if (auto broken = playOnce(seed, input, 0, kFinnish)) return broken;
  const Language* english = findLanguage("en");
  return playOnce(seed, input, 1 + seed % 3, seed % 2 == 1 && english ? *english : kFinnish,
                  kWidths[seed / 6 % std::size(kWidths)]);
}

}  // namespace rerizev::testing
