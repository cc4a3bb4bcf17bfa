// Whole-table operations over every player record kind: what logging out empties, and a full
// reset for tests and for a fresh start.
#pragma once

namespace vantorra::player {

// Leaves nobody current, then empties the Player, PlayerAuth, PlayerCurrency, PlayerFormation,
// PlayerItem, PlayerStamina and PlayerUnlockItem tables. Cleared stages and battle sessions stay:
// they are looked up by player id, so another player's login never reads them.
void ClearTablesOnLogout();

// Every table, the current player and the service time offset back to their start state.
void ClearAllPlayerData();

}  // namespace vantorra::player
