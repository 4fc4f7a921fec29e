// The one format in which buying and selling list item names:
// "1: Kampa, 3 euroa/kpl (10 kpl)", one line per kind.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "model/item.hpp"

namespace rerizev {

// One line per kind: position from 1, name, the kind's price and how many of
// `units` carry its name.
void printItemList(std::ostream& out, const std::vector<Item>& kinds,
                   const std::vector<Item>& units);

}  // namespace rerizev
