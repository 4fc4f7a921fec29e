#include "actions/item_list.hpp"

namespace rerizev {

void printItemList(std::ostream& out, const std::vector<Item>& kinds,
                   const std::vector<Item>& units) {
  const auto counts = countByName(units);
  std::size_t position = 0;
  for (const Item& kind : kinds) {
    const auto count = counts.find(kind.name());
    out << ++position << ": " << kind.name() << ", " << kind.price()
        << " euroa/kpl (" << (count == counts.end() ? 0 : count->second)
        << " kpl)\n";
  }
}

}  // namespace rerizev
