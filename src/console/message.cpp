#include "console/message.hpp"


namespace rerizev::detail {
namespace {

// Gathers what is written in a string.
class StringCollector final : public Output {
 public:
  explicit StringCollector(std::string& text) : Output(128), text_(text) {}
  ~StringCollector() override { drain(); }

 protected:
  void emit(const char* bytes, std::size_t count) override { text_.append(bytes, count); }

 private:
  std::string& text_;
};

}  // namespace

void writeFormatted(Output& out, std::string_view format, const Argument* arguments,
                    std::size_t count) {
  std::size_t from = 0;
  for (std::size_t at = format.find('%'); at != std::string_view::npos;
       at = format.find('%', from)) {
    out << format.substr(from, at - from);
    // %N$t or %N$.0s: the catalogue's check and the compile-time check make
    // sure that N names a value; %% and anything malformed are written as a
    // percent sign.
    const std::string_view rest = format.substr(at + 1);
    const bool numbered = rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' &&
                          rest[1] == '$' && static_cast<std::size_t>(rest[0] - '0') <= count;
    if (numbered && rest.substr(2, 3) == ".0s") {
      from = at + 6;  // taken and not written
    } else if (numbered) {
      const Argument& argument = arguments[rest[0] - '1'];
      if (argument.isText) {
        out << argument.text;
      } else {
        out << argument.number;
      }
      from = at + 4;
    } else {
      out << '%';
      from = at + (rest.starts_with('%') ? 2 : 1);
    }
  }
  out << format.substr(from);
}

std::string formatted(std::string_view format, const Argument* arguments, std::size_t count) {
  std::string text;
  {
    StringCollector collector(text);
    writeFormatted(collector, format, arguments, count);
  }
  return text;
}

}  // namespace rerizev::detail
