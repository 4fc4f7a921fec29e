#include "setup/settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/game_script.hpp"
#include "support/screens.hpp"

namespace rerizev {
namespace {

using testing::occurrences;
using testing::rangeMessage;
using testing::ScriptedConsole;

// The answers of a custom settings dialogue, one entry per question in the
// order asked; an entry may hold several lines (refused answers first).
std::string dialogue(const std::array<std::string, 6>& answers) {
  std::string input = "K\n";
  for (const std::string& lines : answers) input += lines;
  return input;
}

TEST(CustomSettings, EachQuestionAcceptsExactlyItsRange) {
  struct Case {
    std::size_t question;
    std::string startMoney;  // the first answer, which bounds the winning sum
    std::uint32_t minimum, maximum;
    std::uint32_t GameSettings::*setting;
  };
  const Case cases[] = {
      {0, "", 1, 1000, &GameSettings::startMoney},
      {1, "50", 51, 1000000, &GameSettings::winningSum},
      {1, "1000", 1001, 1000000, &GameSettings::winningSum},
      {1, "1", 2, 1000000, &GameSettings::winningSum},
      {2, "50", 0, 100, &GameSettings::interestRate},
      {3, "50", 1, 1000, &GameSettings::maxBuy},
      {4, "50", 1, 1000, &GameSettings::maxSell},
      {5, "50", 1, 1000000, &GameSettings::maxLoan},
  };
  for (const Case& c : cases) {
    for (const std::uint32_t accepted : {c.minimum, c.maximum}) {
      SCOPED_TRACE(::testing::Message() << "question " << c.question + 1 << " after "
                                        << c.startMoney << ", answering " << accepted);
      // Answers inside every range, then the one under test: one below its
      // minimum (where there is one), one above its maximum, then a bound.
      std::array<std::string, 6> answers = {"50\n", "1000000\n", "10\n",
                                            "10\n", "10\n",      "1000\n"};
      if (!c.startMoney.empty()) answers[0] = c.startMoney + "\n";
      std::string& tried = answers[c.question];
      std::size_t refusals = 1;
      tried = std::to_string(std::uint64_t{c.maximum} + 1) + "\n";
      if (c.minimum > 0) {
        tried = std::to_string(c.minimum - 1) + "\n" + tried;
        ++refusals;
      }
      tried += std::to_string(accepted) + "\n";

      ScriptedConsole script(dialogue(answers));
      const GameSettings settings = askSettings(script.console());

      EXPECT_EQ(settings.*c.setting, accepted);
      const std::string output = script.output();
      EXPECT_EQ(occurrences(output, rangeMessage(c.minimum, c.maximum)), refusals)
          << output;
      EXPECT_EQ(occurrences(output, "VIRHE"), refusals) << output;
    }
  }
}

}  // namespace
}  // namespace rerizev
