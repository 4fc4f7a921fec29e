// The real terminal on POSIX systems: standard input and output as the
// process found them, and the character set the locale names for them.
// Waiting for a key switches the input terminal to non-canonical, no-echo
// mode for one key press and always switches it back. Created once, by main.
#pragma once

#include "console/console.hpp"

namespace rerizev {

class PosixTerminal final : public Terminal {
 public:
  // Reads the locale's character set once; the process's locale is left as
  // the C library started it.
  PosixTerminal();

  bool outputIsTerminal() override;
  bool inputIsTerminal() override;
  bool speaksUtf8() override { return speaksUtf8_; }
  bool waitForKey() override;

 private:
  bool speaksUtf8_;
};

}  // namespace rerizev
