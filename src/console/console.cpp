#include "console/console.hpp"

namespace rerizev {

Console::Console(std::istream& in, std::ostream& out, Terminal& terminal)
    : in_(in), out_(out), terminal_(terminal) {}

std::string Console::readLine() {
  out_.flush();
  std::string line;
  if (!std::getline(in_, line)) throw EndOfInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Console::clearScreen() {
  if (terminal_.outputIsTerminal()) out_ << "\x1b[H\x1b[2J\x1b[3J";
}

void Console::pause() {
  out_ << "Press any key to continue . . . ";
  out_.flush();
  if (terminal_.inputIsTerminal()) {
    if (!terminal_.waitForKey()) throw EndOfInput{};
  } else {
    readLine();
  }
  out_ << '\n';
}

}  // namespace rerizev
