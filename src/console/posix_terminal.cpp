#include "console/posix_terminal.hpp"

#include <cerrno>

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

}  // namespace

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

  unsigned char key = 0;
  ssize_t got = 0;
  do {
    got = read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR);
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);

  if (got != 1) return false;
  if (const int signal = signalForKey(key, saved); signal != 0) {
    ::signal(signal, SIG_DFL);
    raise(signal);
  }
  return true;
}

}  // namespace rerizev
