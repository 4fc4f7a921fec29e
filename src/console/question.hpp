// What a question asks, carried with it to whoever answers: the keyboard,
// or a computer trader sitting in the seat whose turn it is. The dialogue
// code describes each of its questions once; it never asks who answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rerizev {

// The shape of a valid answer.
enum class AnswerKind {
  Number,  // a whole number from minimum to maximum
  YesNo,   // K or E (the language's letters)
  Name,    // 1 to 20 bytes, or a blank line that ends the list
  Line,    // any line: the prompt to continue, the victory screen's wait
  Key,     // any key: a pause
};

// Which question of the game it is.
enum class Topic {
  // The table's questions, before the game and between turns.
  PlayerName,
  OwnCatalogue,
  ItemName,
  ItemPriceFloor,
  ItemPriceCeiling,
  ItemPrice,
  ItemUnits,
  OwnSettings,
  Setting,
  Continue,
  VictoryWait,
  Pause,
  // The questions of a player's own turn.
  Menu,
  BuyKind,
  BuyCount,
  SellKind,
  SellCount,
  LoanAmount,
  RepayAmount,
  SponsorRecipient,
  SponsorAmount,
};

// The letters that answer a question, in the game's language.
struct AnswerLetters {
  char yes = 'K';
  char no = 'E';
  // Ends the game at the prompt to continue and on the victory screen.
  char quit = 'L';

  friend bool operator==(const AnswerLetters&, const AnswerLetters&) = default;
};

// True when the answer's byte is the letter, as a capital or a small one.
constexpr bool isLetter(char byte, char letter) {
  return byte == letter || (letter >= 'A' && letter <= 'Z' && byte == letter + ('a' - 'A'));
}

struct Question {
  Topic topic;
  AnswerKind kind;
  // The allowed range of a Number, both ends included.
  std::uint32_t minimum = 0;
  std::uint32_t maximum = 0;
  // The registration number of the player whose turn it is; nothing before
  // the first turn and between turns. The console fills it in.
  std::optional<std::uint32_t> turnOf = std::nullopt;
  // The letters of a YesNo question and of the prompts that can end the
  // game. The console fills them in.
  AnswerLetters letters = {};

  friend bool operator==(const Question&, const Question&) = default;
};

// Something other than the keyboard that may answer a question.
class AnswerSource {
 public:
  virtual ~AnswerSource() = default;
  // The answer line, exactly as it would be typed, or nothing to leave the
  // question to the keyboard. For a Key question any answer presses the key.
  virtual std::optional<std::string> answer(const Question& question) = 0;
};

}  // namespace rerizev
