#include "console/message.hpp"


namespace rerizev::detail {
namespace {

// Calls literal(bytes) for the text between placeholders and value(argument)
// for each placeholder, in the order of the format.
template <typename Literal, typename Value>
void walkFormat(std::string_view format, const Argument* arguments, std::size_t count,
                Literal literal, Value value) {
  std::size_t from = 0;
  for (std::size_t at = format.find('%'); at != std::string_view::npos;
       at = format.find('%', from)) {
    literal(format.substr(from, at - from));
    if (at + 1 < format.size() && format[at + 1] == '%') {
      literal("%");
      from = at + 2;
      continue;
    }
    // %N$t: the catalogue's check and the compile-time check make sure
    // that N names a value; a malformed one is written as it stands.
    if (at + 3 < format.size() && format[at + 1] >= '1' && format[at + 1] <= '9' &&
        format[at + 2] == '$' && static_cast<std::size_t>(format[at + 1] - '0') <= count) {
      value(arguments[format[at + 1] - '1']);
      from = at + 4;
    } else {
      literal("%");
      from = at + 1;
    }
  }
  literal(format.substr(from));
}

}  // namespace

void writeFormatted(Output& out, std::string_view format, const Argument* arguments,
                    std::size_t count) {
  walkFormat(
      format, arguments, count, [&out](std::string_view bytes) { out << bytes; },
      [&out](const Argument& argument) {
        if (argument.isText) {
          out << argument.text;
        } else {
          out << argument.number;
        }
      });
}

std::string formatted(std::string_view format, const Argument* arguments, std::size_t count) {
  std::string text;
  walkFormat(
      format, arguments, count, [&text](std::string_view bytes) { text += bytes; },
      [&text](const Argument& argument) {
        text += argument.isText ? std::string(argument.text) : std::to_string(argument.number);
      });
  return text;
}

}  // namespace rerizev::detail
