// The one format in which buying and selling list item names:
// "1: Kampa, 3 euroa/kpl (10 kpl)", one line per kind; and the prompt that
// asks for a choice from such a list.
#pragma once

#include <cstdint>
#include <string>

#include "console/output.hpp"
#include "model/item.hpp"

namespace rerizev {

// One line of the list: position from 1, the kind's name and price, and how
// many units of it are on offer.
void printItemListLine(Output& out, std::size_t position, const ItemKind& kind,
                       std::uint32_t count);

// "Valintasi: " in the output's language.
std::string choicePrompt(const Output& out);

}  // namespace rerizev
