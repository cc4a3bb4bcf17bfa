// Seeding the player tables.
#include "support/PlayerRecords.h"

#include <memory>

#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::support {

// Fills the player tables with a small, fixed set of records that belong to one player, so that a
// test can check what clearing or logging out removes. Each record is a new shared object whose
// fields are set before its type's static SetData puts it in the table. Nothing is saved through a
// service, so the records exist in memory only.
void SeedOneOfEachKind(const std::string& playerId) {
    auto auth = std::make_shared<player::PlayerAuth>();
    auth->SetPlayerId(playerId);
    auth->SetType("GUEST");
    player::PlayerAuth::SetData(auth);
    auto currency = std::make_shared<player::PlayerCurrency>();
    currency->SetPlayerId(playerId);
    currency->SetDataId("GOLD");
    currency->SetAmount(1);
    player::PlayerCurrency::SetData(currency);
    auto item = std::make_shared<player::PlayerItem>();
    // The item needs its id before the formation slot further down copies it.
    item->SetId("item-1");
    item->SetPlayerId(playerId);
    item->SetDataId("KNIGHT");
    player::PlayerItem::SetData(item);
    auto slot = std::make_shared<player::PlayerFormation>();
    slot->SetPlayerId(playerId);
    slot->SetDataId("F1");
    // Taking the id from the item keeps the two linked: the slot holds "item-1", the item's own
    // id, and not its data id "KNIGHT".
    slot->SetItemId(item->Id());
    player::PlayerFormation::SetData(slot);
    auto stamina = std::make_shared<player::PlayerStamina>();
    stamina->SetPlayerId(playerId);
    stamina->SetDataId("STAGE");
    player::PlayerStamina::SetData(stamina);
    auto unlock = std::make_shared<player::PlayerUnlockItem>();
    unlock->SetPlayerId(playerId);
    // The same data id as the item above, but kept as a record of another type.
    unlock->SetDataId("KNIGHT");
    player::PlayerUnlockItem::SetData(unlock);
    auto clear = std::make_shared<player::PlayerClearStage>();
    clear->SetPlayerId(playerId);
    // Shares the text "STAGE" with the stamina record, which is a separate type with its own
    // SetData.
    clear->SetDataId("STAGE");
    player::PlayerClearStage::SetData(clear);
    auto battle = std::make_shared<player::PlayerBattle>();
    battle->SetId("battle-1");
    battle->SetPlayerId(playerId);
    player::PlayerBattle::SetData(battle);
}

}  // namespace vantorra::support
