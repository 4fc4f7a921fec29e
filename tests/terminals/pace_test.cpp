#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/random.hpp"
#include "console/string_io.hpp"
#include "setup/run_game.hpp"
#include "terminals/posix_terminal.hpp"
#include "terminals/standard_io.hpp"
#include "traders/computer_traders.hpp"

namespace rerizev {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";

// A fresh pseudo-terminal whose slave side the game uses; its line ends go
// out as they are written.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios settings{};
    tcgetattr(slave_, &settings);
    settings.c_oflag &= static_cast<tcflag_t>(~OPOST);
    tcsetattr(slave_, TCSANOW, &settings);
  }
  ~PseudoTerminal() {
    close(master_);
    close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int slave() const { return slave_; }
  // Typing on the keyboard.
  void type(const std::string& keys) const {
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // What has reached the screen since the last call.
  std::string screen() const {
    std::string shown;
    pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
    char bytes[4096];
    while (poll(&ready, 1, 0) > 0) {
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) break;
      shown.append(bytes, static_cast<std::size_t>(got));
    }
    return shown;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// The terminal's clock: a wait passes at once unless something is typed,
// which ends it. `during` runs at the start of the next wait: what the
// screen shows then, or a key pressed.
struct TestClock {
  milliseconds now{0};
  std::vector<milliseconds> waits;
  std::function<void()> during;

  bool wait(int descriptor, milliseconds wait) {
    waits.push_back(wait);
    if (during) std::exchange(during, nullptr)();
    pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 0) > 0) return true;
    now += wait;
    return false;
  }
};

// Answers the menu with "2", nothing else.
class MenuAnswerer final : public AnswerSource {
 public:
  std::optional<std::string> answer(const Question& question) override {
    if (question.topic == Topic::Menu) return "2";
    return std::nullopt;
  }
};

constexpr Question kMenu{.topic = Topic::Menu, .kind = AnswerKind::Number, .minimum = 1,
                         .maximum = 7};
constexpr Question kName{.topic = Topic::PlayerName, .kind = AnswerKind::Name};

// A console on a pseudo-terminal whose waits run on a test clock, answered
// by a computer at the given pace.
struct PacedConsole {
  explicit PacedConsole(milliseconds pace) {
    console.setAnswerSource(&computer);
    console.setPace(pace);
  }

  PseudoTerminal pty;
  TestClock clock;
  PosixTerminal terminal{pty.slave(), pty.slave(),
                         [this](int fd, milliseconds wait) { return clock.wait(fd, wait); }};
  StandardInput in{pty.slave()};
  StandardOutput out{pty.slave()};
  Console console{in, out, terminal};
  MenuAnswerer computer;
};

// A computer's answer waits its pace with the prompt on the screen and the
// answer not yet; the screen its answer left stays three times as long
// before it is cleared. The bytes are those written without a pace.
TEST(PacedTerminal, ShowsThePromptBeforeTheComputerAnswersAndTheLastScreenLonger) {
  std::string unpaced;
  for (const milliseconds pace : {0ms, 500ms}) {
    SCOPED_TRACE(pace.count());
    PacedConsole paced(pace);
    PseudoTerminal& pty = paced.pty;
  TestClock& clock = paced.clock;
  Console& console = paced.console;

    std::string screen;
    std::vector<std::string> shownWhileWaiting;
    const auto look = [&] {
      screen += pty.screen();
      shownWhileWaiting.push_back(screen);
    };
    console.out() << "Tee valintasi: ";
    clock.during = look;
    EXPECT_EQ(console.answer(kMenu), "2");
    console.out() << "Ostettu.\n";
    clock.during = look;
    console.clearScreen();
    console.out().flush();
    screen += pty.screen();

    EXPECT_EQ(screen, "Tee valintasi: 2\nOstettu.\n" + kClear);
    if (pace == 0ms) {
      EXPECT_TRUE(clock.waits.empty());
      unpaced = screen;
    } else {
      EXPECT_EQ(clock.waits, (std::vector<milliseconds>{500ms, 1500ms}));
      EXPECT_EQ(clock.now, 2000ms);
      EXPECT_EQ(shownWhileWaiting,
                (std::vector<std::string>{"Tee valintasi: ", "Tee valintasi: 2\nOstettu.\n"}));
      EXPECT_EQ(screen, unpaced);
    }
  }
}

// A key pressed while the computer is about to answer ends the wait at once
// and reaches neither the screen nor the next question; after a person's
// answer the clear does not wait.
TEST(PacedTerminal, AKeyHurriesTheComputerAndIsNotTakenAsAnAnswer) {
  PacedConsole paced(500ms);
  PseudoTerminal& pty = paced.pty;
  TestClock& clock = paced.clock;
  Console& console = paced.console;

  console.out() << "Tee valintasi: ";
  clock.during = [&pty] { pty.type("x"); };
  EXPECT_EQ(console.answer(kMenu), "2");
  EXPECT_EQ(clock.now, 0ms);
  console.out() << "Anna nimi: ";
  console.out().flush();
  pty.type("Aino\n");
  EXPECT_EQ(console.answer(kName), "Aino");
  console.clearScreen();
  console.out().flush();
  EXPECT_EQ(clock.waits, (std::vector<milliseconds>{500ms}));
  // The terminal echoes the person's typing; the x was never echoed.
  EXPECT_EQ(pty.screen(), "Tee valintasi: 2\nAnna nimi: Aino\n" + kClear);
}

// Only the key that hurried the computer is dropped: what the person types
// after it, before the wait is over or later, is the next answer.
TEST(PacedTerminal, KeysTypedAfterTheHurryingKeyReachTheGame) {
  for (const char* typed : {"xAi", "\xc3\xa4" "Ai", "\x1b[A" "Ai"}) {
    SCOPED_TRACE(typed);
    PacedConsole paced(500ms);
    paced.console.out() << "Tee valintasi: ";
    paced.clock.during = [&paced, typed] { paced.pty.type(typed); };
    EXPECT_EQ(paced.console.answer(kMenu), "2");
    paced.pty.type("no\n");
    EXPECT_EQ(paced.console.answer(kName), "Aino");
  }
}

// Records what the console asks of a terminal that is one on both sides.
class RecordingTerminal final : public Terminal {
 public:
  bool outputIsTerminal() override { return true; }
  bool inputIsTerminal() override { return inputIsTerminal_; }
  bool waitForKey() override { return true; }
  void linger(Linger why, milliseconds wait) override { lingers.emplace_back(why, wait); }

  bool inputIsTerminal_ = true;
  std::vector<std::pair<Linger, milliseconds>> lingers;
};

struct PacedGame {
  std::string output;
  std::vector<std::pair<Terminal::Linger, milliseconds>> lingers;
  std::size_t computerAnswers = 0;  // but for its name
  std::size_t names = 0;
};

// Onni, a computer, and Aino: round 1, Aino reads the newspaper, and she
// ends the game at round 2.
PacedGame playPaced(milliseconds pace, bool inputIsTerminal) {
  seedRandom(3);
  StringSource in("Aino\n\nE\nE\n\n1\nL\n");
  StringOutput out;
  RecordingTerminal terminal;
  terminal.inputIsTerminal_ = inputIsTerminal;
  Console console(in, out, terminal);
  console.setPace(pace);
  PacedGame played;
  runGame(console, {.computers = computerTraders(1),
                    .onComputerAnswer = [&played](const Question& question, std::string_view) {
                      ++(question.topic == Topic::PlayerName ? played.names
                                                              : played.computerAnswers);
                    }});
  played.output = out.str();
  played.lingers = terminal.lingers;
  return played;
}

// In a whole game every computer answer but its name waits the pace, the clear after the
// computer's turn three times the pace, and nothing else waits; the bytes
// are the same at any pace, and input that is no terminal never waits.
TEST(PacedTerminal, AWholeGameWaitsForEachComputerAnswerAndBeforeItsScreenIsCleared) {
  const PacedGame unpaced = playPaced(0ms, true);
  EXPECT_TRUE(unpaced.lingers.empty());
  const PacedGame paced = playPaced(300ms, true);
  EXPECT_EQ(paced.output, unpaced.output);
  ASSERT_GT(paced.computerAnswers, 2u);
  std::size_t beforeAnswer = 0;
  std::size_t beforeClear = 0;
  for (const auto& [why, wait] : paced.lingers) {
    if (why == Terminal::Linger::BeforeAnswer) {
      ++beforeAnswer;
      EXPECT_EQ(wait, 300ms);
    } else {
      ++beforeClear;
      EXPECT_EQ(wait, 900ms);
    }
  }
  // Its name appears at once: the people register right after.
  EXPECT_EQ(paced.names, 1u);
  EXPECT_EQ(beforeAnswer, paced.computerAnswers);
  // Only the screen of Onni's turn: Aino answered last before every other
  // clear.
  EXPECT_EQ(beforeClear, 1u);
  EXPECT_TRUE(playPaced(300ms, false).lingers.empty());
}

}  // namespace
}  // namespace rerizev
