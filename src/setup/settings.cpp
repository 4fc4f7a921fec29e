/*
 * Asks the six game settings from a table, in table order, or returns the default GameSettings
 * when the players decline. Each entry names the GameSettings member it fills through a pointer to
 * member, so one loop asks every setting. Start money is asked first, so the winning sum's lower
 * bound can be taken from it.
 */
#include "setup/settings.hpp"

#include <string>
#include <string_view>

#include "console/input.hpp"
#include "console/message.hpp"

namespace rerizev {
namespace {

struct SettingQuestion {
  Message prompt;
  // The GameSettings member that the answer is written to.
  std::uint32_t GameSettings::*setting;
  std::uint32_t minimum;
  std::uint32_t maximum;
  // The winning sum must exceed the start money just given.
  bool aboveStartMoney;
};

constexpr SettingQuestion kQuestions[] = {
    {"Anna pelaajien alkurahat (1-1000): "_msg, &GameSettings::startMoney, 1, 1000, false},
    {"Anna rahamäärä, jolla voittaa: "_msg, &GameSettings::winningSum, 1, 1000000, true},
    {"Anna korkotaso (prosentteina): "_msg, &GameSettings::interestRate, 0, 100, false},
    {"Anna maksimimäärä, jonka voi ostaa kerralla: "_msg, &GameSettings::maxBuy, 1, 1000,
     false},
    {"Anna maksimimäärä, jonka voi myydä kerralla: "_msg, &GameSettings::maxSell, 1, 1000,
     false},
    {"Anna maksimimäärä, jonka voi ottaa lainaa: "_msg, &GameSettings::maxLoan, 1,
     1000000, false},
};

}  // namespace

GameSettings askSettings(Console& console) {
  GameSettings settings;
  if (!askYesNo(console, Topic::OwnSettings,
                translate(console.out().language(),
                          "Haluatteko määritellä itse pelin asetukset? (K/E): "_msg))) {
    return settings;
  }
  for (const SettingQuestion& question : kQuestions) {
    const std::uint32_t minimum =
        question.aboveStartMoney ? settings.startMoney + 1 : question.minimum;
    settings.*question.setting = askNumber(
        console, Topic::Setting, std::string(translate(console.out().language(), question.prompt)),
        minimum, question.maximum);
  }
  return settings;
}

}  // namespace rerizev
