#include "console/standard_output.hpp"

#include <cerrno>
#include <cstddef>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rerizev {
namespace {

// One write of at most a buffer's worth; the count of bytes written or -1.
long writeSome(int descriptor, const char* bytes, std::size_t count) {
#ifdef _WIN32
  return _write(descriptor, bytes, static_cast<unsigned>(count));
#else
  return static_cast<long>(::write(descriptor, bytes, count));
#endif
}

}  // namespace

StandardOutput::StandardOutput(int descriptor)
    : descriptor_(descriptor), buffer_(64 * 1024) {
#ifdef _WIN32
  // Text mode would write "\n" as "\r\n"; the game's bytes go out unchanged.
  _setmode(descriptor_, _O_BINARY);
#endif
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
    const long written = writeSome(descriptor_, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    next += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

}  // namespace rerizev
