/*
 * Joins the byte source, the output and the terminal into the game's console. Each side that is a
 * UTF-8 terminal gets a translation layer in front of it. All input passes through one buffer,
 * which readLine splits into lines, refilling it only when it runs dry. Questions and accepted
 * answers go to the terminal stamped with the turn and the language's letters. An answer source
 * may speak before the keyboard; its answers are echoed and make the next clearing linger.
 */
#include "console/console.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/message.hpp"

namespace rerizev {
namespace {

// A null result leaves that side untranslated, and the constructor then binds out_ directly to the
// caller's output.
std::unique_ptr<Utf8Output> utf8OutputFor(Output& out, Terminal& terminal) {
  if (!terminal.outputIsTerminal() || !terminal.speaksUtf8()) return nullptr;
  return std::make_unique<Utf8Output>(out);
}

std::unique_ptr<Utf8Input> utf8InputFor(ByteSource& in, Terminal& terminal) {
  if (!terminal.inputIsTerminal() || !terminal.speaksUtf8()) return nullptr;
  return std::make_unique<Utf8Input>(in);
}

}  // namespace

// The unique_ptr members are declared, and therefore built, before out_ and in_, which may refer
// into them.
Console::Console(ByteSource& in, Output& out, Terminal& terminal)
    : utf8Output_(utf8OutputFor(out, terminal)),
      utf8Input_(utf8InputFor(in, terminal)),
      out_(utf8Output_ ? *utf8Output_ : out),
      in_(utf8Input_ ? *utf8Input_ : in),
      terminal_(terminal) {
  updateColumns();
}

void Console::setColumns(std::optional<std::size_t> fixed) {
  fixedColumns_ = fixed;
  updateColumns();
}

void Console::updateColumns() {
  std::size_t columns = Output::kFullColumns;
  if (fixedColumns_) {
    columns = *fixedColumns_;
  } else if (terminal_.outputIsTerminal()) {
    columns = terminal_.columns().value_or(Output::kFullColumns);
  }
  // A fixed width or a terminal width below kLeastColumns is raised to it; e.g. 30 becomes 40.
  out_.setColumns(std::max(columns, kLeastColumns));
}

bool Console::fill() {
  if (ended_) return false;
  out_.flush();
  // fill runs only once the buffer is consumed, so restarting at 0 loses no bytes; a 0-byte read
  // marks the end for good.
  begin_ = 0;
  end_ = in_.read(buffer_, sizeof buffer_);
  ended_ = end_ == 0;
  return !ended_;
}

std::string Console::readLine() {
  std::string line;
  for (;;) {
    const char* const from = buffer_ + begin_;
    const std::size_t unread = end_ - begin_;
    // Only the unread span is searched; a line may straddle several fills, so pieces are appended
    // until a newline arrives.
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', unread));
    if (newline != nullptr) {
      line.append(from, newline);
      // Adding 1 steps past the newline, so the next call starts on the following line.
      begin_ += static_cast<std::size_t>(newline - from) + 1;
      break;
    }
    line.append(from, unread);
    begin_ = end_;
    if (!fill()) {
      // At the end of input a partial last line is still returned, and only an empty one throws.
      if (line.empty()) throw EndOfInput{};
      break;
    }
  }
  // Only one trailing carriage return is removed, even when it arrived in an earlier read than its
  // newline.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

AnswerLetters Console::letters() const {
  // Each letter is one byte in every language: the catalogue's check makes
  // sure of it.
  const Language& language = out_.language();
  return {.yes = translate(language, "K"_msg).front(),
          .no = translate(language, "E"_msg).front(),
          .quit = translate(language, "L"_msg).front()};
}

std::string Console::answer(Question question) {
  // The copy is stamped before anyone sees it, so the terminal and the answer source get the same
  // turn and letters.
  question.turnOf = turnOf_;
  question.letters = letters();
  terminal_.asking(question);
  std::string line;
  // When the source gives nothing, this question falls back to the keyboard.
  if (std::optional<std::string> given =
          answers_ ? answers_->answer(question) : std::nullopt) {
    line = std::move(*given);
    // A computer's name appears at once: the people register right after.
    if (question.topic != Topic::PlayerName) linger(Terminal::Linger::BeforeAnswer, pace_);
    sourceAnswered_ = true;
    out_ << line << '\n';
  } else {
    line = readLine();
    // A terminal has echoed the line and its Enter.
    if (terminal_.inputIsTerminal()) out_.lineEnded();
    sourceAnswered_ = false;
  }
  return line;
}

void Console::took(Question question, std::string_view line) {
  question.turnOf = turnOf_;
  question.letters = letters();
  terminal_.answered(question, line);
}

void Terminal::clearScreen(Output& out) { out << "\x1b[H\x1b[2J\x1b[3J"; }

void Console::linger(Terminal::Linger why, std::chrono::milliseconds wait) {
  // Lingering is skipped with a pace of 0 or when either side is not a terminal, so the bytes
  // written do not depend on the pace.
  if (pace_.count() == 0 || !terminal_.outputIsTerminal() || !terminal_.inputIsTerminal()) {
    return;
  }
  out_.flush();
  terminal_.linger(why, wait);
}

void Console::clearScreen() {
  // A screen left by computer answers stays up three paces before it is cleared, e.g. 1500 ms at a
  // pace of 500 ms.
  if (sourceAnswered_) linger(Terminal::Linger::BeforeClear, 3 * pace_);
  sourceAnswered_ = false;
  if (!terminal_.outputIsTerminal()) return;
  updateColumns();
  terminal_.clearScreen(out_);
}

void Console::waitForKeyOrLine() {
  if (terminal_.inputIsTerminal()) {
    out_.flush();
    if (!terminal_.waitForKey()) throw EndOfInput{};
  } else {
    readLine();
  }
}

void Console::pause() {
  out_ << "Press any key to continue . . . "_msg;
  const Question key{.topic = Topic::Pause,
                     .kind = AnswerKind::Key,
                     .turnOf = turnOf_,
                     .letters = letters()};
  terminal_.asking(key);
  // Only whether the source answers matters; its text is unused and nothing is echoed.
  const bool pressedBySource = answers_ != nullptr && answers_->answer(key).has_value();
  if (pressedBySource) {
    linger(Terminal::Linger::BeforeAnswer, pace_);
    sourceAnswered_ = true;
  } else {
    waitForKeyOrLine();
    sourceAnswered_ = false;
  }
  // The pause is reported as taken with an empty line, however the key was pressed.
  took(key, {});
  out_ << '\n';
}

}  // namespace rerizev
