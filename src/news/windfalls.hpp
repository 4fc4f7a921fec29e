// The newspaper's levies and windfalls: money moves between the bank and
// the players without a trade. The levy can push owners into debt; the rest
// only give. Called only by the special issue.
#pragma once

#include <ostream>

#include "model/game.hpp"

namespace rerizev {

void depressionLevy(Game& game, std::ostream& out);
void ownerBonus(Game& game, std::ostream& out);
void ministerGift(Game& game, std::ostream& out);
void sponsorReward(Game& game, std::ostream& out);

}  // namespace rerizev
