// The real console on Windows: standard input and output as the process found
// them. While the game runs, a console shows and reads code page 850, piped
// input is read as bytes (a CRLF reaches the game, which drops the CR itself),
// and the screen is cleared and keys are awaited through the console API.
// Created once, by main, before anything is read or written.
#pragma once

#include <cstddef>
#include <optional>

#include "console/console.hpp"
#include "console/output.hpp"

namespace rerizev {

class WindowsTerminal final : public Terminal {
 public:
  // Switches a console to code page 850; the previous code pages come back at
  // destruction and when a console event (Ctrl-C, closing) ends the process.
  WindowsTerminal();
  ~WindowsTerminal() override;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  bool outputIsTerminal() override;
  std::optional<std::size_t> columns() override;
  bool inputIsTerminal() override;
  bool waitForKey() override;
  void clearScreen(Output& out) override;
  void linger(Linger why, std::chrono::milliseconds wait) override;

 private:
  bool outputIsConsole_;
  bool inputIsConsole_;
};

}  // namespace rerizev
