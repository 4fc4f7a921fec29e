// What every menu action tells the turn: the turn is over, or the menu is
// shown again to the same player (after a refusal or the instructions).
#pragma once

namespace rerizev {

enum class ActionResult { Completed, ShowMenuAgain };

}  // namespace rerizev
