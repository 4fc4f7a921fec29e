/*
 * A streambuf whose put area is the whole owned buffer: when it fills, overflow() drains it
 * through emit() and then stores the waiting byte; sync() drains at a flush.
 */
#include "console/output_buffer.hpp"

namespace rerizev {

OutputBuffer::OutputBuffer(std::size_t size) : buffer_(size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void OutputBuffer::drain() {
  if (pptr() > pbase()) emit(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::int_type OutputBuffer::overflow(int_type byte) {
  drain();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  // not_eof gives success even when the byte was EOF, which asked only for draining.
  return traits_type::not_eof(byte);
}

int OutputBuffer::sync() {
  drain();
  return 0;
}

}  // namespace rerizev
