// Whole games generated from a seed, for the tests that play thousands of
// them: what people type somewhere in a game, the same keys in English,
// the game played in-process, and what every form of a screen must keep
// (the numbers in their order, the pauses, and the clearings between
// screens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/language.hpp"

namespace rerizev::testing {

using Generator = std::mt19937;

std::uint32_t draw(Generator& generator, std::uint32_t lo, std::uint32_t hi);

inline const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";

// Every line people type in one game: names, the catalogue and settings
// questions, then menu choices, amounts, answer letters and refusals.
std::string keyboardFor(Generator& generator, std::size_t people);

// The same keys in English: each answer letter swapped with the English
// one (K-Y, E-N, L-Q, capital or small), so that every line means in
// English what it meant in Finnish, and the names keep their lengths.
std::string inEnglish(std::string keys);

// A game played from keys: the screen cleared as on a terminal, input from
// a pipe, at most kMostTurns turns; `columns` wide when given.
constexpr std::size_t kMostTurns = 60;
std::string playGenerated(const std::string& keys, std::uint32_t seed, const Language& language,
                          std::size_t computers, std::size_t columns = 80);

// What one screen (the text between clears) shows.
struct Screen {
  std::size_t lines = 0;
  std::size_t pauses = 0;
  std::vector<std::string> numbers;
  friend bool operator==(const Screen&, const Screen&) = default;
};

std::vector<Screen> screensOf(const std::string& output, std::string_view pause);

// One screen in words, for a failure's message.
std::string describe(const std::vector<Screen>& screens, std::size_t index);

}  // namespace rerizev::testing
