#include "console/standard_output.hpp"

#include <cerrno>

#include <unistd.h>

namespace rerizev {

StandardOutput::StandardOutput() : buffer_(64 * 1024) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() { drain(); }

StandardOutput::int_type StandardOutput::overflow(int_type byte) {
  drain();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int StandardOutput::sync() {
  drain();
  return 0;
}

void StandardOutput::drain() {
  const char* next = pbase();
  while (next < pptr()) {
    const auto written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    next += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

}  // namespace rerizev
