// One record of each kind the player tables keep for a player, for the tests of what logging out
// and clearing the tables leave behind.
#pragma once

#include <string>

namespace vantorra::support {

// Puts into the player tables, for `playerId`: a guest login, the "GOLD" currency, the item
// "item-1" (a "KNIGHT"), a slot of formation "F1" holding it, a stamina "STAGE", the unlocked
// "KNIGHT", the cleared "STAGE" and the battle "battle-1". The player record itself is the
// caller's (a test logs in, or sets one of its own).
void SeedOneOfEachKind(const std::string& playerId);

}  // namespace vantorra::support
