#include "setup/settings.hpp"

#include <string>
#include <string_view>

#include "console/cp850.hpp"
#include "console/input.hpp"

namespace rerizev {
namespace {

struct SettingQuestion {
  std::string_view prompt;
  std::uint32_t GameSettings::*setting;
  std::uint32_t minimum;
  std::uint32_t maximum;
  // The winning sum must exceed the start money just given.
  bool aboveStartMoney;
};

constexpr SettingQuestion kQuestions[] = {
    {"Anna pelaajien alkurahat (1-1000): ", &GameSettings::startMoney, 1, 1000, false},
    {"Anna rahamäärä, jolla voittaa: "_cp850, &GameSettings::winningSum, 1, 1000000,
     true},
    {"Anna korkotaso (prosentteina): ", &GameSettings::interestRate, 0, 100, false},
    {"Anna maksimimäärä, jonka voi ostaa kerralla: "_cp850, &GameSettings::maxBuy, 1,
     1000, false},
    {"Anna maksimimäärä, jonka voi myydä kerralla: "_cp850, &GameSettings::maxSell, 1,
     1000, false},
    {"Anna maksimimäärä, jonka voi ottaa lainaa: "_cp850, &GameSettings::maxLoan, 1,
     1000000, false},
};

}  // namespace

GameSettings askSettings(Console& console) {
  GameSettings settings;
  if (!askYesNo(console, Topic::OwnSettings,
                "Haluatteko määritellä itse pelin asetukset? (K/E): "_cp850)) {
    return settings;
  }
  for (const SettingQuestion& question : kQuestions) {
    const std::uint32_t minimum =
        question.aboveStartMoney ? settings.startMoney + 1 : question.minimum;
    settings.*question.setting = askNumber(
        console, Topic::Setting, std::string(question.prompt), minimum, question.maximum);
  }
  return settings;
}

}  // namespace rerizev
