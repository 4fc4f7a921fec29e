#include "terminals/standard_io.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rerizev {
namespace {

// One write or read of at most a buffer's worth; the count of bytes moved,
// or -1 on an error.
long writeSome(int descriptor, const char* bytes, std::size_t count) {
#ifdef _WIN32
  return _write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
#else
  return static_cast<long>(::write(descriptor, bytes, count));
#endif
}

long readSome(int descriptor, char* bytes, std::size_t count) {
#ifdef _WIN32
  return _read(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
#else
  return static_cast<long>(::read(descriptor, bytes, count));
#endif
}

}  // namespace

StandardOutput::StandardOutput(int descriptor) : Output(64 * 1024), descriptor_(descriptor) {
#ifdef _WIN32
  // Text mode would write "\n" as "\r\n"; the game's bytes go out unchanged.
  _setmode(descriptor_, _O_BINARY);
#endif
}

StandardOutput::~StandardOutput() { drain(); }

void StandardOutput::emit(const char* bytes, std::size_t count) {
  const char* const end = bytes + count;
  while (bytes < end) {
    const long written = writeSome(descriptor_, bytes, static_cast<std::size_t>(end - bytes));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes += written;
  }
}

std::size_t StandardInput::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const long got = readSome(descriptor_, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

}  // namespace rerizev
