#include "terminals/posix_terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>
#include <utility>

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rerizev {
namespace {

// Ctrl-C, Ctrl-\ and Ctrl-Z arrive as bytes while signals from keys are
// switched off; after the terminal is restored they are delivered as the
// keys would have.
int signalForKey(unsigned char key, const termios& saved) {
  if (key == saved.c_cc[VINTR]) return SIGINT;
  if (key == saved.c_cc[VQUIT]) return SIGQUIT;
  if (key == saved.c_cc[VSUSP]) return SIGTSTP;
  return 0;
}

void deliverSignalOf(unsigned char key, const termios& saved) {
  if (const int signal = signalForKey(key, saved); signal != 0) {
    ::signal(signal, SIG_DFL);
    raise(signal);
  }
}

// One byte that has arrived, without waiting for one.
bool readArrivedByte(int descriptor, unsigned char& byte) {
  ssize_t got = 0;
  do {
    got = read(descriptor, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1;
}

// The rest of the key that began with `first`: a UTF-8 letter's
// continuation bytes, or an escape sequence (an arrow key), as far as they
// have arrived.
void readRestOfKey(int descriptor, unsigned char first) {
  unsigned char byte = 0;
  if (first == 0x1b) {
    if (!readArrivedByte(descriptor, byte) || (byte != '[' && byte != 'O')) return;
    while (readArrivedByte(descriptor, byte) && !(byte >= 0x40 && byte <= 0x7e)) {
    }
    return;
  }
  for (int more = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0; more > 0;
       --more) {
    if (!readArrivedByte(descriptor, byte)) return;
  }
}

// The character set of LC_ALL, LC_CTYPE or LANG, whichever is set first, as
// every terminal program reads it.
bool localeSpeaksUtf8() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

// Waits on the descriptor with poll(), going on where a signal cut it short.
bool pollInput(int descriptor, std::chrono::milliseconds wait) {
  pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    const int ready = poll(&watched, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;  // let the read find out
  }
}

}  // namespace

PosixTerminal::PosixTerminal()
    : PosixTerminal(STDIN_FILENO, STDOUT_FILENO, pollInput) {}

PosixTerminal::PosixTerminal(int input, int output, InputWait wait)
    : input_(input), output_(output), wait_(std::move(wait)),
      speaksUtf8_(localeSpeaksUtf8()) {}

bool PosixTerminal::outputIsTerminal() { return isatty(output_) == 1; }

std::optional<std::size_t> PosixTerminal::columns() {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

bool PosixTerminal::inputIsTerminal() { return isatty(input_) == 1; }

int PosixTerminal::readOneKey(std::optional<std::chrono::milliseconds> wait) {
  termios saved{};
  if (tcgetattr(input_, &saved) != 0) return -1;
  termios raw = saved;
  // Without ISIG, Ctrl-C cannot kill the process while the terminal is in
  // this mode: it is read like any key and re-raised once the mode is undone.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(input_, TCSANOW, &raw) != 0) return -1;

  // A key may arrive as several bytes (an ä in UTF-8, an arrow key); one
  // read takes what has arrived, and the flush drops any rest with the
  // further keys typed ahead.
  unsigned char keys[16] = {};
  ssize_t got = 0;
  const bool arrived = !wait || wait_(input_, *wait);
  if (arrived) {
    do {
      got = read(input_, keys, sizeof keys);
    } while (got < 0 && errno == EINTR);
  }
  tcflush(input_, TCIFLUSH);
  tcsetattr(input_, TCSANOW, &saved);

  if (!arrived) return 0;
  if (got <= 0) return -1;
  deliverSignalOf(keys[0], saved);
  return 1;
}

bool PosixTerminal::waitForKey() { return readOneKey(std::nullopt) > 0; }

// The key that hurries a computer trader is the only one dropped: what is
// typed after it stays for the game's next question, and Ctrl-C, Ctrl-\ and
// Ctrl-Z act as they do at a person's prompt, with the terminal's settings
// put back first. Should input have ended, the next read finds that out.
void PosixTerminal::linger(Linger, std::chrono::milliseconds wait) {
  termios saved{};
  if (tcgetattr(input_, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  // Reads take what has arrived and never wait.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(input_, TCSANOW, &raw) != 0) return;
  unsigned char key = 0;
  const bool pressed = wait_(input_, wait) && readArrivedByte(input_, key);
  if (pressed && signalForKey(key, saved) == 0) readRestOfKey(input_, key);
  tcsetattr(input_, TCSANOW, &saved);
  if (pressed) deliverSignalOf(key, saved);
}

}  // namespace rerizev
