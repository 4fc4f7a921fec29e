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
    : OutputBuffer(64 * 1024), descriptor_(descriptor) {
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

}  // namespace rerizev
