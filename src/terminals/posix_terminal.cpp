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

// Ctrl-C and Ctrl-\ arrive as bytes while signals from keys are switched off;
// after the terminal is restored they are delivered as the keys would have.
int signalForKey(unsigned char key, const termios& saved) {
  if (key == saved.c_cc[VINTR]) return SIGINT;
  if (key == saved.c_cc[VQUIT]) return SIGQUIT;
  return 0;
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
  if (const int signal = signalForKey(keys[0], saved); signal != 0) {
    ::signal(signal, SIG_DFL);
    raise(signal);
  }
  return 1;
}

bool PosixTerminal::waitForKey() { return readOneKey(std::nullopt) > 0; }

// The key that hurries a computer trader is dropped; should input have
// ended, the next read finds that out.
void PosixTerminal::linger(Linger, std::chrono::milliseconds wait) { readOneKey(wait); }

}  // namespace rerizev
