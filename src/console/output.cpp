#include "console/output.hpp"

namespace rerizev {

Output::Output(std::size_t capacity) : buffer_(capacity) {}

void Output::drain() {
  if (used_ > 0) emit(buffer_.data(), used_);
  used_ = 0;
}

Output& Output::writeLong(std::string_view text) {
  drain();
  if (text.size() >= buffer_.size()) {
    emit(text.data(), text.size());
  } else {
    std::memcpy(buffer_.data(), text.data(), text.size());
    used_ = text.size();
  }
  return *this;
}

}  // namespace rerizev
