// The real terminal on POSIX systems: standard input and output as the
// process found them, and the character set the locale names for them.
// Waiting for a key, or lingering while a computer trader answers, switches
// the input terminal to non-canonical, no-echo mode and always switches it
// back. Created once, by main; tests give it other descriptors and a clock
// of their own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/console.hpp"

namespace rerizev {

class PosixTerminal final : public Terminal {
 public:
  // Waits until input arrives on the descriptor or the time has passed;
  // true when input has arrived. The real one polls the descriptor.
  using InputWait = std::function<bool(int descriptor, std::chrono::milliseconds)>;

  // Reads the locale's character set once; the process's locale is left as
  // the C library started it.
  PosixTerminal();
  // Input from and output to the descriptors given, waiting for input with
  // `wait`.
  PosixTerminal(int input, int output, InputWait wait);

  bool outputIsTerminal() override;
  bool inputIsTerminal() override;
  bool speaksUtf8() override { return speaksUtf8_; }
  std::optional<std::size_t> columns() override;
  bool waitForKey() override;
  void linger(Linger why, std::chrono::milliseconds wait) override;

 private:
  // One key, or nothing once `wait` has passed (none: no limit). -1 when
  // input has ended or the terminal cannot be switched, 0 for no key, 1
  // for a key.
  int readOneKey(std::optional<std::chrono::milliseconds> wait);

  int input_ = 0;
  int output_ = 1;
  InputWait wait_;
  bool speaksUtf8_;
};

}  // namespace rerizev
