// The real terminal on POSIX systems: standard input and output as the
// process found them. Waiting for a key switches the input terminal to
// non-canonical, no-echo mode for one byte and always switches it back.
// Created once, by main.
#pragma once

#include "console/console.hpp"

namespace rerizev {

class PosixTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override;
  bool inputIsTerminal() override;
  bool waitForKey() override;
};

}  // namespace rerizev
