/*
 * Formats the numbered item lines and the choice prompt that buying and selling share, both in the
 * output's language.
 */
#include "actions/item_list.hpp"

#include "console/message.hpp"

namespace rerizev {

void printItemListLine(Output& out, std::size_t position, const ItemKind& kind,
                       std::uint32_t count) {
  // The position is narrowed to 32 bits to match its %1$u conversion.
  say(out, "%1$u: %2$s, %3$u euroa/kpl (%4$u kpl)\n"_counted,
      static_cast<std::uint32_t>(position), kind.name(), kind.price(), Count{count});
}

std::string choicePrompt(const Output& out) {
  return std::string(translate(out.language(), "Valintasi: "_msg));
}

}  // namespace rerizev
