#include "actions/item_list.hpp"

namespace rerizev {

void printItemListLine(Output& out, std::size_t position, const ItemKind& kind,
                       std::uint32_t count) {
  out << position << ": " << kind.name() << ", " << kind.price() << " euroa/kpl ("
      << count << " kpl)\n";
}

}  // namespace rerizev
