#include "terminals/posix_terminal.hpp"

#include <cerrno>
#include <clocale>
#include <cstring>

#include <langinfo.h>
#include <signal.h>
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

}  // namespace

PosixTerminal::PosixTerminal() : speaksUtf8_(localeSpeaksUtf8()) {}

bool PosixTerminal::outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool PosixTerminal::inputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool PosixTerminal::waitForKey() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  // Without ISIG, Ctrl-C cannot kill the process while the terminal is in
  // this mode: it is read like any key and re-raised once the mode is undone.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;

  // A key may arrive as several bytes (an ä in UTF-8, an arrow key); one
  // read takes what has arrived, and the flush drops any rest with the
  // further keys typed ahead.
  unsigned char keys[16] = {};
  ssize_t got = 0;
  do {
    got = read(STDIN_FILENO, keys, sizeof keys);
  } while (got < 0 && errno == EINTR);
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);

  if (got <= 0) return false;
  if (const int signal = signalForKey(keys[0], saved); signal != 0) {
    ::signal(signal, SIG_DFL);
    raise(signal);
  }
  return true;
}

}  // namespace rerizev
