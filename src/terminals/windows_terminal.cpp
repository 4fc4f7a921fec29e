#include "terminals/windows_terminal.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace rerizev {
namespace {

constexpr UINT kGameCodePage = 850;

// The code pages found at start, or 0 where nothing was changed. Kept outside
// the object because the console event handler runs on a thread of its own.
UINT savedOutputPage = 0;
UINT savedInputPage = 0;

void restoreCodePages() {
  if (savedOutputPage != 0) SetConsoleOutputCP(savedOutputPage);
  if (savedInputPage != 0) SetConsoleCP(savedInputPage);
}

BOOL WINAPI restoreOnConsoleEvent(DWORD) {
  restoreCodePages();
  return FALSE;  // the default handling still ends the process
}

bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// Keys that only change other keys; a pause does not end on them.
bool isModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowsTerminal::WindowsTerminal()
    : outputIsConsole_(isConsole(STD_OUTPUT_HANDLE)),
      inputIsConsole_(isConsole(STD_INPUT_HANDLE)) {
  // A pipe or a file is read as bytes, as on other systems: text mode would
  // end it at a Ctrl-Z byte and turn CRLF into LF. A console keeps text mode,
  // where Ctrl-Z at the start of a line ends input.
  if (!inputIsConsole_) _setmode(_fileno(stdin), _O_BINARY);
  if (outputIsConsole_) {
    savedOutputPage = GetConsoleOutputCP();
    SetConsoleOutputCP(kGameCodePage);
  }
  if (inputIsConsole_) {
    savedInputPage = GetConsoleCP();
    SetConsoleCP(kGameCodePage);
  }
  if (outputIsConsole_ || inputIsConsole_) {
    SetConsoleCtrlHandler(restoreOnConsoleEvent, TRUE);
  }
}

WindowsTerminal::~WindowsTerminal() {
  if (outputIsConsole_ || inputIsConsole_) {
    SetConsoleCtrlHandler(restoreOnConsoleEvent, FALSE);
  }
  restoreCodePages();
}

bool WindowsTerminal::outputIsTerminal() { return outputIsConsole_; }

std::optional<std::size_t> WindowsTerminal::columns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return std::nullopt;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  if (width <= 0) return std::nullopt;
  return static_cast<std::size_t>(width);
}

bool WindowsTerminal::inputIsTerminal() { return inputIsConsole_; }

bool WindowsTerminal::waitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Reading input records echoes nothing and needs no Enter. The release of
  // the Enter that answered the last question is still queued, so only a
  // press counts. Ctrl-C never arrives here: the console handles it.
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got != 1) return false;
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (key.bKeyDown && !isModifier(key.wVirtualKeyCode)) break;
  }
  FlushConsoleInputBuffer(input);
  return true;
}

// Waits for the time given or a key press, whichever comes first; the key
// is dropped, and what is typed after it stays for the game's next
// question.
void WindowsTerminal::linger(Linger, std::chrono::milliseconds wait) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(wait.count());
  for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
    if (WaitForSingleObject(input, static_cast<DWORD>(until - now)) != WAIT_OBJECT_0) break;
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got != 1) break;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (record.EventType == KEY_EVENT && key.bKeyDown && !isModifier(key.wVirtualKeyCode)) {
      break;
    }
  }
}

void WindowsTerminal::clearScreen(Output& out) {
  out.flush();
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) return;
  // The whole buffer is the scrollback: blank every cell of it in the
  // current colours, then bring the cursor and the window to the top.
  const DWORD cells =
      static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(output, ' ', cells, home, &done);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(output, home);
  SMALL_RECT window = info.srWindow;
  window.Bottom = static_cast<SHORT>(window.Bottom - window.Top);
  window.Top = 0;
  SetConsoleWindowInfo(output, TRUE, &window);
}

}  // namespace rerizev
