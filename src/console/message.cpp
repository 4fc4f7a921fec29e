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
    // %N$t: the catalogue's check and the compile-time check make sure
    // that N names a value; %% and anything malformed are written as a
    // percent sign.
    if (at + 3 < format.size() && format[at + 1] >= '1' && format[at + 1] <= '9' &&
        format[at + 2] == '$' && static_cast<std::size_t>(format[at + 1] - '0') <= count) {
      const Argument& argument = arguments[format[at + 1] - '1'];
      if (argument.isText) {
        out << argument.text;
      } else {
        out << argument.number;
      }
      from = at + 4;
    } else {
      out << '%';
      from = at + (at + 1 < format.size() && format[at + 1] == '%' ? 2 : 1);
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
