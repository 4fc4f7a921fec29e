/*
 * Carries the buffer's bytes on to emit(): drain() empties the buffer through send(), which emits
 * them unchanged at full width and through the line layout below it.
 */
#include "console/output.hpp"

#include <string>

namespace rerizev {

Output::Output(std::size_t capacity) : buffer_(capacity) {}

void Output::drain() {
  if (used_ > 0) send(buffer_.data(), used_);
  used_ = 0;
}

void Output::send(const char* bytes, std::size_t count) {
  if (!layout_.narrow()) {
    emit(bytes, count);
    return;
  }
  std::string laid;
  layout_.layOut(std::string_view(bytes, count), laid);
  if (!laid.empty()) emit(laid.data(), laid.size());
}

Output& Output::writeLong(std::string_view text) {
  drain();
  // Text at least as long as the buffer skips it; shorter text starts the just-drained buffer.
  if (text.size() >= buffer_.size()) {
    send(text.data(), text.size());
  } else {
    std::memcpy(buffer_.data(), text.data(), text.size());
    used_ = text.size();
  }
  return *this;
}

}  // namespace rerizev
