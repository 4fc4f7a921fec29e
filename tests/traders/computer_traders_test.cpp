#include "traders/computer_traders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp850.hpp"
#include "console/language.hpp"
#include "console/random.hpp"
#include "setup/run_game.hpp"
#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev::testing {
namespace {

// One answer a computer trader gave, as the game's observer saw it.
struct Given {
  Topic topic;
  std::optional<std::uint32_t> turnOf;
  std::string answer;

  friend bool operator==(const Given&, const Given&) = default;
};

std::ostream& operator<<(std::ostream& out, const Given& given) {
  out << "{topic " << static_cast<int>(given.topic) << ", turn of ";
  if (given.turnOf) {
    out << *given.turnOf;
  } else {
    out << "nobody";
  }
  return out << ", \"" << given.answer << "\"}";
}

// What a strategy was asked: the question and the seat its view showed.
struct Asked {
  Topic topic;
  std::uint32_t seat;

  friend bool operator==(const Asked&, const Asked&) = default;
};

std::ostream& operator<<(std::ostream& out, const Asked& asked) {
  return out << "{topic " << static_cast<int>(asked.topic) << ", seat " << asked.seat
             << "}";
}

// Gives its answers in turn, then "1" (the newspaper, which ends a turn), and
// notes every question it is asked.
class Scripted final : public Strategy {
 public:
  explicit Scripted(std::vector<std::string> answers, std::vector<Asked>* asked = nullptr)
      : answers_(answers.begin(), answers.end()), asked_(asked) {}

  std::string answer(const Question& question, const TraderView& view) override {
    if (asked_ != nullptr) asked_->push_back({question.topic, view.number()});
    if (answers_.empty()) return "1";
    std::string next = std::move(answers_.front());
    answers_.pop_front();
    return next;
  }

 private:
  std::deque<std::string> answers_;
  std::vector<Asked>* asked_;
};

// Answers every question with the same line, refused or not.
class Stubborn final : public Strategy {
 public:
  explicit Stubborn(std::string line) : line_(std::move(line)) {}
  std::string answer(const Question&, const TraderView&) override { return line_; }

 private:
  std::string line_;
};

// Answers by topic; a topic it has no line for gets "1".
class ByTopic final : public Strategy {
 public:
  explicit ByTopic(std::vector<std::pair<Topic, std::string>> lines)
      : lines_(std::move(lines)) {}
  std::string answer(const Question& question, const TraderView&) override {
    for (const auto& [topic, line] : lines_) {
      if (topic == question.topic) return line;
    }
    return "1";
  }

 private:
  std::vector<std::pair<Topic, std::string>> lines_;
};

template <typename... Strategies>
std::vector<std::unique_ptr<Strategy>> seats(std::unique_ptr<Strategies>... strategies) {
  std::vector<std::unique_ptr<Strategy>> seated;
  (seated.push_back(std::move(strategies)), ...);
  return seated;
}

constexpr std::size_t kMostAnswers = 10000;

struct Played {
  std::string output;
  std::vector<Given> given;
  std::size_t turns = 0;
};

// A whole game from the keyboard's lines with the computers in the first
// seats, seed 1, stopped as if input had ended once `mostTurns` turns have
// been played.
Played play(std::string_view keyboard, std::vector<std::unique_ptr<Strategy>> computers,
            std::size_t mostTurns = 1000) {
  seedRandom(1);
  ScriptedConsole scripted(keyboard);
  Played played;
  GameOptions options{
      .computers = std::move(computers),
      .afterEveryTurn =
          [&played, mostTurns](const Game&) {
            if (++played.turns == mostTurns) throw EndOfInput{};
          },
      .onComputerAnswer =
          [&played](const Question& question, std::string_view answer) {
            played.given.push_back(
                {question.topic, question.turnOf, std::string(answer)});
            // A game the computers would answer for ever is stopped here.
            if (played.given.size() == kMostAnswers) {
              ADD_FAILURE() << "the computers are still answering after " << kMostAnswers
                            << " answers";
              throw EndOfInput{};
            }
          },
  };
  EXPECT_EQ(runGame(scripted.console(), std::move(options)), 0);
  played.output = scripted.output();
  return played;
}

const std::string kNamesRequest = cp850(
    "Anna pelaajien nimet. Paina pelkkää enteriä, kun olet antanut kaikki pelaajat.\n");
const std::string kPlayersGiven = "Pelaajat annettu. \n";
const std::string kOwnCatalogue = cp850("Haluatteko määritellä itse esineet? (K/E): ");
const std::string kOwnSettings =
    cp850("Haluatteko määritellä itse pelin asetukset? (K/E): ");
const std::string kVictoryRequest = "Kirjoita L lopettaaksesi pelin. \n";
// The instructions' last line and the pause after them.
const std::string kInstructionsEnd = cp850("näippäinyhdistelmällä Ctrl-C.\n\n") + kPause;

std::string namePrompt(std::size_t seat) {
  return "Anna pelaajan " + std::to_string(seat) + " nimi: ";
}

// The screen from the request for names to the line that closes the list.
std::string registrationScreen(const std::string& output) {
  const auto from = output.find(kNamesRequest);
  const auto to = output.find(kPlayersGiven);
  if (from == std::string::npos || to == std::string::npos) return "";
  return output.substr(from, to + kPlayersGiven.size() - from);
}

const std::vector<std::string> kAllNames = {
    "Onni Ostaja",  "Maija Myyjä", "Kalle Kauppias",  "Sanna Säästäjä",
    "Pekka Pörssi", "Tiina Tukku", "Ville Välittäjä", "Aino Arvopaperi",
};

TEST(ComputerTraders, RegisterFirstInSeatOrderWithTheirNamesEchoedThenThePeople) {
  struct Case {
    std::size_t computers;
    std::vector<std::string> people;
  };
  const Case cases[] = {
      {1, {"Aino"}},
      {2, {"Aino", "Eero"}},
      {3, {}},
      {8, {"Aino"}},
      // A ninth strategy gets no seat: the people start after the eighth.
      {9, {"Aino"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.computers << " computers, " << c.people.size() << " people");
    std::vector<std::unique_ptr<Strategy>> computers;
    for (std::size_t i = 0; i < c.computers; ++i) {
      computers.push_back(std::make_unique<Stubborn>("1"));
    }
    std::string keyboard;
    for (const std::string& person : c.people) keyboard += person + "\n";
    keyboard += "\n";
    const Played played = play(keyboard, std::move(computers), 1);

    const std::size_t seated = std::min(c.computers, kMostComputerTraders);
    std::string expected = kNamesRequest;
    std::vector<Given> expectedGiven;
    for (std::size_t seat = 1; seat <= seated; ++seat) {
      expected += namePrompt(seat) + cp850(kAllNames[seat - 1]) + "\n";
      expectedGiven.push_back(
          {Topic::PlayerName, std::nullopt, cp850(kAllNames[seat - 1])});
    }
    // A pipe does not echo the people's own typing.
    for (std::size_t person = 0; person <= c.people.size(); ++person) {
      expected += namePrompt(seated + person + 1);
    }
    expected += kPlayersGiven;
    EXPECT_EQ(registrationScreen(played.output), expected);
    ASSERT_GE(played.given.size(), expectedGiven.size());
    EXPECT_EQ(std::vector<Given>(played.given.begin(),
                                 played.given.begin() + std::ssize(expectedGiven)),
              expectedGiven);
  }
}

// In every language the game speaks, its own names.
TEST(ComputerTraders, NamesAreDistinctAndFitTheNameRuleInBothCodePages) {
  std::vector<const Language*> languages = {&kFinnish};
  for (const Language& language : translatedLanguages()) languages.push_back(&language);
  for (const Language* language : languages) {
    std::set<std::string_view> seen;
    for (std::size_t seat = 1; seat <= kMostComputerTraders; ++seat) {
      const std::string_view name = computerTraderName(seat, *language);
      SCOPED_TRACE(::testing::Message()
                   << language->code << ", seat " << seat << ": " << name);
      if (language == &kFinnish) {
        EXPECT_EQ(name, cp850(kAllNames[seat - 1]));
      } else {
        EXPECT_NE(name, computerTraderName(seat, kFinnish)) << "not translated";
      }
      // A byte above 0x7F is a character of code page 850: two bytes in
      // UTF-8, or three from U+0800 on.
      std::size_t utf8Bytes = 0;
      for (const char byte : name) {
        const auto code = static_cast<unsigned char>(byte);
        utf8Bytes += code < 0x80 ? 1 : kCp850Upper[code - 0x80] < 0x800 ? 2 : 3;
      }
      EXPECT_GE(name.size(), 1u);
      EXPECT_LE(utf8Bytes, 20u);
      EXPECT_NE(name.find_first_not_of(" \t"), std::string_view::npos);
      EXPECT_EQ(name.find_first_of("0123456789"), std::string_view::npos)
          << "a name with digits would be read as a number";
      EXPECT_TRUE(seen.insert(name).second) << "a second trader with this name";
    }
  }
}

// Aino (seat 2) types at the keyboard: the continue prompt, the pause the
// computer's instructions end with, her own turn and the victory wait. The
// computer answers only its name and its own turn. Aino sponsors the
// computer past the winning sum of 60.
TEST(ComputerTraders, LeaveTheTableToThePeopleWhenAnyHaveRegistered) {
  std::vector<Asked> asked;
  const std::string keyboard =
      "Aino\n\n"
      "E\n"
      "K\n50\n60\n10\n10\n10\n1000\n"  // the settings
      "\n"                             // round 1: on
      "\n"                             // the pause after the computer's instructions
      "6\n1\n50\n"                     // Aino sponsors the computer with 50
      "x\nL\n";                        // the victory wait
  const Played played =
      play(keyboard, seats(std::make_unique<Scripted>(
                         std::vector<std::string>{"7", "2", "1", "1"}, &asked)));

  const std::vector<Given> expected = {
      {Topic::PlayerName, std::nullopt, "Onni Ostaja"},
      {Topic::Menu, 1, "7"},
      {Topic::Menu, 1, "2"},
      {Topic::BuyKind, 1, "1"},
      {Topic::BuyCount, 1, "1"},
  };
  EXPECT_EQ(played.given, expected);
  const std::vector<Asked> expectedAsked = {
      {Topic::Menu, 1}, {Topic::Menu, 1}, {Topic::BuyKind, 1}, {Topic::BuyCount, 1}};
  EXPECT_EQ(asked, expectedAsked);
  // The people's answers are not echoed; the computer's are, after the prompt.
  EXPECT_NE(played.output.find(kOwnCatalogue + kOwnSettings), std::string::npos);
  EXPECT_NE(played.output.find(kPromptToContinue + "Vuorossa pelaaja 1: Onni Ostaja."),
            std::string::npos);
  EXPECT_NE(played.output.find(kInstructionsEnd + menu("Onni Ostaja") + "2\n"),
            std::string::npos);
  // The wait took "x", then "L" from the keyboard, and nothing more was read.
  const std::string victoryEnd = "       Pelaaja 1. Onni Ostaja voitti!!!! \n\n" +
                                 cp850("Tilanteesta riemuitsevat myös sponsorit: \n") +
                                 "Aino\n" + kRule + "\n" + kVictoryRequest;
  EXPECT_TRUE(played.output.ends_with(victoryEnd)) << played.output;
}

// Nobody registers after the computers: they take the default catalogue and
// settings, go on at every prompt and press every pause, and the game runs
// to its victory without another line from the keyboard. Onni borrows and
// gives his money to Maija, who then has 1099 without debt.
TEST(ComputerTraders, TakeTheDefaultsAndGoOnWhenNoPersonHasRegistered) {
  std::vector<Asked> onni;
  std::vector<Asked> maija;
  const Played played = play(
      "\n", seats(std::make_unique<Scripted>(
                      std::vector<std::string>{"4", "1000", "6", "2", "1050"}, &onni),
                  std::make_unique<Scripted>(std::vector<std::string>{"7", "6", "1", "1"},
                                             &maija)));

  const std::vector<Given> expected = {
      {Topic::PlayerName, std::nullopt, "Onni Ostaja"},
      {Topic::PlayerName, std::nullopt, cp850("Maija Myyjä")},
      {Topic::OwnCatalogue, std::nullopt, "E"},
      {Topic::OwnSettings, std::nullopt, "E"},
      {Topic::Continue, std::nullopt, ""},
      {Topic::Menu, 1, "4"},
      {Topic::LoanAmount, 1, "1000"},
      {Topic::Menu, 2, "7"},
      {Topic::Pause, 2, ""},
      {Topic::Menu, 2, "6"},
      {Topic::SponsorRecipient, 2, "1"},
      {Topic::SponsorAmount, 2, "1"},
      {Topic::Continue, std::nullopt, ""},
      {Topic::Menu, 1, "6"},
      {Topic::SponsorRecipient, 1, "2"},
      {Topic::SponsorAmount, 1, "1050"},
      {Topic::VictoryWait, std::nullopt, "L"},
  };
  EXPECT_EQ(played.given, expected);
  EXPECT_EQ(onni.size(), 5u);
  EXPECT_EQ(maija.size(), 4u);

  const std::string& out = played.output;
  EXPECT_NE(out.find(namePrompt(3) + kPlayersGiven + kOwnCatalogue + "E\n" +
                     kOwnSettings + "E\n" + banner(1)),
            std::string::npos);
  // The continue prompt answered with an empty line, twice.
  EXPECT_EQ(occurrences(out, kPromptToContinue + "\nVuorossa pelaaja "), 2u);
  // The pause is pressed: its line ends without an echo.
  EXPECT_NE(out.find(kInstructionsEnd + menu(cp850("Maija Myyjä")) + "6\n"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("Pelaaja 2. " + cp850("Maija Myyjä") + " voitti!!!! \n\n" +
                            cp850("Tilanteesta riemuitsevat myös sponsorit: \n") +
                            "Onni Ostaja\n" + kRule + "\n" + kVictoryRequest + "L\n"))
      << out;
}

// A strategy whose answers the game keeps refusing: the seat answers for it
// from the smallest answer up, and the game goes on to Aino's turn.
TEST(ComputerTraders, RefusedAnswersFallBackSoTheGameGoesOn) {
  struct Case {
    std::string_view what;
    std::function<std::unique_ptr<Strategy>()> strategy;
    std::string shown;
  };
  const std::string menuPrompt = "Tee valintasi, Onni Ostaja: ";
  const std::string refusedSelf = cp850("VIRHE: Et voi sponsoroida itseäsi. \n");
  const std::string loanPrompt = "Paljonko haluat ottaa lainaa? (1 - 1000): ";
  const Case cases[] = {
      {"a menu choice out of range", [] { return std::make_unique<Stubborn>("99"); },
       menuPrompt + "99\n" + rangeMessage(1, 7) + menuPrompt + "1\n"},
      {"no number at all", [] { return std::make_unique<Stubborn>("abc"); },
       menuPrompt + "abc\n" + menuPrompt + "1\n"},
      {"a blank menu answer", [] { return std::make_unique<Stubborn>(""); },
       menuPrompt + "\n" + menuPrompt + "1\n"},
      {"its own seat as the one to sponsor",
       [] {
         return std::make_unique<ByTopic>(
             std::vector<std::pair<Topic, std::string>>{{Topic::Menu, "6"},
                                                        {Topic::SponsorRecipient, "1"},
                                                        {Topic::SponsorAmount, "5"}});
       },
       "Valintasi: 1\n" + refusedSelf + "Valintasi: 1\n" + refusedSelf +
           "Valintasi: 2\n" +
           cp850("Kuinka suurella rahasummalla haluat sponsoroida? (1 - 50): 5\n")},
      {"a menu choice the game cannot carry out",
       [] { return std::make_unique<Stubborn>("5"); },
       menuPrompt + "5\n\nVIRHE: Sinulla ei ole velkaa. \n" + menu("Onni Ostaja") +
           "1\n"},
      {"a loan of nothing",
       [] {
         return std::make_unique<ByTopic>(std::vector<std::pair<Topic, std::string>>{
             {Topic::Menu, "4"}, {Topic::LoanAmount, "0"}});
       },
       loanPrompt + "0\n" + rangeMessage(1, 1000) + loanPrompt + "1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A line for the pause after a newspaper, then Aino's menu reaches the
    // end of input.
    const Played played = play("Aino\n\nE\nE\n\n\n", seats(c.strategy()));
    const auto at = played.output.find(c.shown);
    EXPECT_NE(at, std::string::npos) << played.output;
    EXPECT_NE(played.output.find("Vuorossa pelaaja 2: Aino.", at), std::string::npos);
  }
}

// Refused answers, or the instructions chosen for ever, with nobody to press
// the pauses: the turns still end.
TEST(ComputerTraders, RefusedAnswersCannotStallAGameWithoutPeople) {
  for (const std::string_view line : {"99", "abc", "", "7"}) {
    SCOPED_TRACE(::testing::Message() << '"' << line << '"');
    const Played played = play("\n",
                               seats(std::make_unique<Stubborn>(std::string(line)),
                                     std::make_unique<Stubborn>(std::string(line))),
                               20);
    EXPECT_EQ(played.turns, 20u);
  }
}

// Borrows 1 € and then only reads the newspaper: a debt of 1 € never grows
// by the interest (it is truncated) and owning nothing it pays no levy, so
// it can never win and is never removed.
class OweOneEuro final : public Strategy {
 public:
  std::string answer(const Question& question, const TraderView& view) override {
    if (question.topic == Topic::Menu) return view.debt() == 0 ? "4" : "1";
    return "1";
  }
};

// Traders that can never win, alone at the table, are stopped at the prompt
// to continue after a thousand rounds.
TEST(ComputerTraders, AGameTheyPlayAloneEndsAfterAThousandRounds) {
  const Played played =
      play("\n", seats(std::make_unique<OweOneEuro>(), std::make_unique<OweOneEuro>()),
           1000000);
  const auto at = played.output.find("Pelikierros 1001 alkaa.");
  ASSERT_NE(at, std::string::npos) << played.output.substr(played.output.size() - 3000);
  EXPECT_EQ(played.output.find("Pelikierros 1002 alkaa."), std::string::npos);
  EXPECT_TRUE(played.output.ends_with(kPromptToContinue + "L\n"))
      << played.output.substr(at);
  EXPECT_EQ(played.turns, 2000u);
}

// Onni borrows a million and is removed at the opening of round 2: Maija
// plays the first seat from then on and is still asked as herself, and
// Aino, the person, still answers the table's questions.
TEST(ComputerTraders, TurnsFollowTheRegisteredSeatAfterAPlayerAheadIsRemoved) {
  std::vector<Asked> onni;
  std::vector<Asked> maija;
  const std::string keyboard =
      "Aino\n\nE\n"
      "K\n50\n1000\n10\n10\n10\n1000000\n"  // loans up to a million
      "\n"                                  // round 1: on
      "4\n1\n"                              // Aino borrows 1
      "\n"                                  // the pause after Onni's removal
      "\n"                                  // round 2: on
      "4\n1\n";                             // Aino borrows 1
  const Played played = play(
      keyboard,
      seats(std::make_unique<Scripted>(std::vector<std::string>{"4", "1000000"}, &onni),
            std::make_unique<Scripted>(std::vector<std::string>{"4", "1", "4", "2"},
                                       &maija)));

  const std::vector<Asked> expectedOnni = {{Topic::Menu, 1}, {Topic::LoanAmount, 1}};
  EXPECT_EQ(onni, expectedOnni);
  const std::vector<Asked> expectedMaija = {
      {Topic::Menu, 2}, {Topic::LoanAmount, 2}, {Topic::Menu, 1}, {Topic::LoanAmount, 1}};
  EXPECT_EQ(maija, expectedMaija);
  const std::vector<Given> expected = {
      {Topic::PlayerName, std::nullopt, "Onni Ostaja"},
      {Topic::PlayerName, std::nullopt, cp850("Maija Myyjä")},
      {Topic::Menu, 1, "4"},
      {Topic::LoanAmount, 1, "1000000"},
      {Topic::Menu, 2, "4"},
      {Topic::LoanAmount, 2, "1"},
      {Topic::Menu, 2, "4"},
      {Topic::LoanAmount, 2, "2"},
  };
  EXPECT_EQ(played.given, expected);

  const std::string& out = played.output;
  const auto removed = out.find(removal("1. Onni Ostaja"));
  ASSERT_NE(removed, std::string::npos) << out;
  const std::string afterRemoval = out.substr(removed);
  EXPECT_NE(afterRemoval.find(kPromptToContinue +
                              "Vuorossa pelaaja 1: " + cp850("Maija Myyjä.")),
            std::string::npos);
  EXPECT_NE(afterRemoval.find("Vuorossa pelaaja 2: Aino."), std::string::npos);
  // The keyboard's last line was Aino's second loan; round 3 then waits for
  // the keyboard, which has ended.
  EXPECT_TRUE(out.ends_with(kPromptToContinue + "\n")) << out;
  EXPECT_EQ(occurrences(out, banner(3)), 1u);
}

// Borrows 1 € every turn: a loan ends the turn without a pause.
class BorrowOneEuro final : public Strategy {
 public:
  std::string answer(const Question& question, const TraderView&) override {
    return question.topic == Topic::Menu ? "4" : "1";
  }
};

// Aino, the only person, borrows a million and is removed at the opening of
// round 2. The table stays hers: the removal pause and every prompt to
// continue wait for the keyboard, so she watches the traders play round 2
// and ends the game at round 3's prompt; the traders answer none of them.
TEST(ComputerTraders, ThePeopleKeepTheTableOnceEveryPersonIsRemoved) {
  const std::string keyboard =
      "Aino\n\nE\n"
      "K\n50\n1000\n10\n10\n10\n1000000\n"  // loans up to a million
      "\n"                                  // round 1: on
      "4\n1000000\n"                        // Aino borrows a million
      "\n"                                  // the pause after her removal
      "\n"                                  // round 2: on
      "L\n";                                // round 3: the end
  const Played played = play(
      keyboard, seats(std::make_unique<BorrowOneEuro>(), std::make_unique<BorrowOneEuro>()));
  for (const Given& given : played.given) {
    EXPECT_TRUE(given.topic == Topic::PlayerName || given.turnOf.has_value()) << given;
  }
  const std::string& out = played.output;
  const auto removed = out.find(removal("3. Aino"));
  ASSERT_NE(removed, std::string::npos) << out;
  EXPECT_EQ(occurrences(out, banner(3)), 1u);
  EXPECT_EQ(occurrences(out, banner(4)), 0u);
  EXPECT_NE(out.find("Vuorossa pelaaja 2: " + cp850("Maija Myyjä."), removed),
            std::string::npos);
  EXPECT_TRUE(out.ends_with(kPromptToContinue)) << out.substr(out.size() - 400);
  EXPECT_EQ(played.turns, 6u);  // three in round 1, the removal, two in round 2
}

// Buys one unit of the first kind listed, noting whether its view showed
// the buy list at each question.
class BuyListWatcher final : public Strategy {
 public:
  explicit BuyListWatcher(std::vector<std::pair<Topic, bool>>& seen) : seen_(seen) {}
  std::string answer(const Question& question, const TraderView& view) override {
    seen_.emplace_back(question.topic, view.offer().has_value());
    return question.topic == Topic::Menu ? "2" : "1";
  }

 private:
  std::vector<std::pair<Topic, bool>>& seen_;
};

// The buy list is in a trader's view only once the game has shown it.
TEST(ComputerTraders, ShowTheBuyListOnlyOnceTheGameHasShownIt) {
  std::vector<std::pair<Topic, bool>> seen;
  play("\n", seats(std::make_unique<BuyListWatcher>(seen)), 3);
  const std::vector<std::pair<Topic, bool>> expected = {
      {Topic::Menu, false},    {Topic::BuyKind, true}, {Topic::BuyCount, true},
      {Topic::Menu, false},    {Topic::BuyKind, true}, {Topic::BuyCount, true},
      {Topic::Menu, false},    {Topic::BuyKind, true}, {Topic::BuyCount, true}};
  EXPECT_EQ(seen, expected);
}

std::string readTranscriptFile(const std::string& name) {
  std::ifstream file(std::string(RERIZEV_TRANSCRIPTS_DIR) + "/setup/defaults/" + name,
                     std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return cp850(bytes.str());
}

// Without computers (the command line's default of none) the console is
// given no answer source: the game plays its transcript byte for byte.
TEST(ComputerTraders, NoneSeatedLeavesTheGameAsItWas) {
  std::vector<Given> given;
  seedRandom(1);
  ScriptedConsole scripted(readTranscriptFile("input.txt"));
  GameOptions options{
      .computers = computerTraders(0),
      .onComputerAnswer = [&given](const Question& question, std::string_view answer) {
        given.push_back({question.topic, question.turnOf, std::string(answer)});
      }};
  EXPECT_EQ(runGame(scripted.console(), std::move(options)), 0);
  const std::string expected = readTranscriptFile("expected.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(scripted.output(), expected);
  EXPECT_TRUE(given.empty());
}

}  // namespace
}  // namespace rerizev::testing
