// The newspaper's levies and windfalls: money moves between the bank and
// the players without a trade. The levy can push owners into debt; the rest
// only give. Called only by the special issue.
#pragma once

#include "console/output.hpp"
#include "model/game.hpp"

namespace rerizev {

void depressionLevy(Game& game, Output& out);
void ownerBonus(Game& game, Output& out);
void ministerGift(Game& game, Output& out);
void sponsorReward(Game& game, Output& out);

}  // namespace rerizev
