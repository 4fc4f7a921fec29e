#include "console/utf8_translation.hpp"

#include <algorithm>
#include <optional>

#include "console/cp850.hpp"

namespace rerizev {
namespace {

constexpr char kUnknown = '?';

bool isContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The smallest character each sequence length may carry; anything below is
// an overlong form.
constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

void appendUtf8(char cp850, std::string& out) {
  const auto byte = static_cast<unsigned char>(cp850);
  if (byte < 0x80) {
    out.push_back(cp850);
    return;
  }
  // Every upper character of the code page lies below U+10000.
  const char32_t character = kCp850Upper[byte - 0x80];
  if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0u | (character >> 6)));
  } else {
    out.push_back(static_cast<char>(0xE0u | (character >> 12)));
    out.push_back(static_cast<char>(0x80u | ((character >> 6) & 0x3Fu)));
  }
  out.push_back(static_cast<char>(0x80u | (character & 0x3Fu)));
}

void Utf8Decoder::decode(char input, std::string& out) {
  const auto byte = static_cast<unsigned char>(input);
  if (isContinuation(byte)) {
    if (length_ == 0) {
      out.push_back(kUnknown);
      return;
    }
    character_ = (character_ << 6) | (byte & 0x3Fu);
    if (--missing_ == 0) complete(out);
    return;
  }
  // Anything but a continuation breaks off an open sequence.
  finish(out);
  if (byte < 0x80) {
    out.push_back(input);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    length_ = 2;
    character_ = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length_ = 3;
    character_ = byte & 0x0Fu;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length_ = 4;
    character_ = byte & 0x07u;
  } else {
    out.push_back(kUnknown);  // 0xC0, 0xC1 and 0xF5 up never begin a character
  }
  missing_ = length_ > 0 ? length_ - 1 : 0;
}

void Utf8Decoder::finish(std::string& out) {
  if (length_ != 0) out.push_back(kUnknown);
  length_ = 0;
  missing_ = 0;
}

void Utf8Decoder::complete(std::string& out) {
  // An overlong form is refused even when it spells a letter of the code
  // page; surrogates and values past U+10FFFF are not in the code page.
  const bool overlong = character_ < kSmallest[length_];
  const std::optional<char> byte = overlong ? std::nullopt : toCp850(character_);
  out.push_back(byte.value_or(kUnknown));
  length_ = 0;
}

Utf8Output::Utf8Output(Output& sink) : Output(4096), sink_(sink) {}

Utf8Output::~Utf8Output() { drain(); }

void Utf8Output::emit(const char* bytes, std::size_t count) {
  translated_.clear();
  for (std::size_t i = 0; i < count; ++i) appendUtf8(bytes[i], translated_);
  sink_ << translated_;
}

void Utf8Output::flush() {
  drain();
  sink_.flush();
}

Utf8Input::Utf8Input(ByteSource& source) : source_(source) {}

std::size_t Utf8Input::read(char* buffer, std::size_t capacity) {
  if (handed_ == decoded_.size()) {
    decoded_.clear();
    handed_ = 0;
    while (decoded_.empty() && !ended_) {
      const std::size_t got = source_.read(raw_, sizeof raw_);
      if (got == 0) {
        ended_ = true;
        decoder_.finish(decoded_);
      }
      for (std::size_t i = 0; i < got; ++i) decoder_.decode(raw_[i], decoded_);
    }
  }
  const std::size_t count = std::min(capacity, decoded_.size() - handed_);
  decoded_.copy(buffer, count, handed_);
  handed_ += count;
  return count;
}

}  // namespace rerizev
