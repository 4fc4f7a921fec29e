#include "console/console.hpp"

#include <algorithm>

namespace rerizev {

FlushingReader::FlushingReader(std::streambuf& source, std::ostream& out)
    : source_(source), out_(out) {}

FlushingReader::int_type FlushingReader::underflow() {
  out_.flush();
  if (traits_type::eq_int_type(source_.sgetc(), traits_type::eof())) {
    return traits_type::eof();
  }
  // The source holds at least one byte now; take what it has without
  // asking it for more, so that a terminal or a pipe never blocks here.
  const std::streamsize wanted = std::clamp<std::streamsize>(
      source_.in_avail(), 1, static_cast<std::streamsize>(sizeof buffer_));
  const std::streamsize got = source_.sgetn(buffer_, wanted);
  setg(buffer_, buffer_, buffer_ + got);
  return got > 0 ? traits_type::to_int_type(buffer_[0]) : traits_type::eof();
}

namespace {

std::unique_ptr<Utf8Output> utf8OutputFor(std::ostream& out, Terminal& terminal) {
  if (!terminal.outputIsTerminal() || !terminal.speaksUtf8()) return nullptr;
  return std::make_unique<Utf8Output>(*out.rdbuf());
}

std::unique_ptr<Utf8Input> utf8InputFor(std::istream& in, Terminal& terminal) {
  if (!terminal.inputIsTerminal() || !terminal.speaksUtf8()) return nullptr;
  return std::make_unique<Utf8Input>(*in.rdbuf());
}

}  // namespace

Console::Console(std::istream& in, std::ostream& out, Terminal& terminal)
    : utf8Output_(utf8OutputFor(out, terminal)),
      utf8Input_(utf8InputFor(in, terminal)),
      out_(utf8Output_ ? utf8Output_.get() : out.rdbuf()),
      terminal_(terminal),
      reader_(utf8Input_ ? *utf8Input_ : *in.rdbuf(), out_),
      lines_(&reader_) {}

std::string Console::readLine() {
  std::string line;
  if (!std::getline(lines_, line)) throw EndOfInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Terminal::clearScreen(std::ostream& out) { out << "\x1b[H\x1b[2J\x1b[3J"; }

void Console::clearScreen() {
  if (terminal_.outputIsTerminal()) terminal_.clearScreen(out_);
}

void Console::pause() {
  out_ << "Press any key to continue . . . ";
  if (terminal_.inputIsTerminal()) {
    out_.flush();
    if (!terminal_.waitForKey()) throw EndOfInput{};
  } else {
    readLine();
  }
  out_ << '\n';
}

}  // namespace rerizev
