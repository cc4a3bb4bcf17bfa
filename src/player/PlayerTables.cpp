// Emptying the player tables together.
#include "player/PlayerTables.h"

#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"
#include "player/ServiceClock.h"

namespace vantorra::player {

// Empties the process-wide record tables at two widths: logout drops one set, and the full reset
// runs logout first, then drops battles and cleared stages too. ClearData takes records of any
// player, so it needs no current one.
void ClearTablesOnLogout() {
    Player::SetCurrentPlayer(nullptr);
    Player::ClearData();
    PlayerAuth::ClearData();
    PlayerCurrency::ClearData();
    PlayerFormation::ClearData();
    PlayerItem::ClearData();
    PlayerLootBoxPity::ClearData();
    PlayerStamina::ClearData();
    PlayerUnlockItem::ClearData();
}

void ClearAllPlayerData() {
    ClearTablesOnLogout();
    PlayerBattle::ClearData();
    PlayerClearStage::ClearData();
    // The offset lives outside the tables, so clearing them leaves it; at 0, ServiceTime equals
    // DeviceTime until an offset is set again.
    ServiceClock::SetServiceTimeOffset(0);
}

}  // namespace vantorra::player
