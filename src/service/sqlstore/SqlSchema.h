// The tables of the SQLite file, in the order they are created, and their indexes.
#pragma once

#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerQuest.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"
#include "service/sqlstore/SqlRecordTable.h"

namespace vantorra::service {

// Each table's columns are its record's SQL fields in list order (SqlRecordTable.h); statements
// name their columns, so a column added later may sit anywhere in an older file.
struct SqlTables {
    SqlRecordTable<player::Player> player{"player"};
    SqlRecordTable<player::PlayerItem> item{"playerItem"};
    SqlRecordTable<player::PlayerAuth> auth{"playerAuth"};
    SqlRecordTable<player::PlayerCurrency> currency{"playerCurrency"};
    SqlRecordTable<player::PlayerStamina> stamina{"playerStamina"};
    SqlRecordTable<player::PlayerFormation> formation{"playerFormation"};
    SqlRecordTable<player::PlayerUnlockItem> unlockItem{"playerUnlockItem"};
    SqlRecordTable<player::PlayerClearStage> clearStage{"playerClearStage"};
    SqlRecordTable<player::PlayerBattle> battle{"playerBattle"};
    SqlRecordTable<player::PlayerLootBoxPity> lootBoxPity{"playerLootBoxPity"};
    SqlRecordTable<player::PlayerQuest> quest{"playerQuest"};

    // Calls visit(table) for each, in the order the tables are created.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        visit(player), visit(item), visit(auth), visit(currency), visit(stamina), visit(formation),
            visit(unlockItem), visit(clearStage), visit(battle), visit(lootBoxPity),
            visit(quest);
    }
};

// Built once; the statements are reused by every store.
inline const SqlTables& Tables() {
    static const SqlTables tables;
    return tables;
}

// Look-ups by player (and by player and definition) are indexed. The indexes leave every table's
// columns as they are, so a file made by an earlier store opens and keeps working both ways.
// Items: the stacks of a definition that still have room are found by the index alone, whatever
// number of full stacks the player holds; the piece a hero wears at a place likewise.
inline constexpr const char* kSqlIndexes[] = {
    "CREATE INDEX IF NOT EXISTS playerItem_playerId_dataId_amount ON playerItem (playerId, dataId, amount)",
    "CREATE INDEX IF NOT EXISTS playerItem_playerId_equipItemId ON playerItem (playerId, equipItemId, equipPosition)",
    "CREATE INDEX IF NOT EXISTS playerAuth_type_username ON playerAuth (type, username)",
    "CREATE INDEX IF NOT EXISTS playerCurrency_playerId ON playerCurrency (playerId)",
    "CREATE INDEX IF NOT EXISTS playerStamina_playerId ON playerStamina (playerId)",
    "CREATE INDEX IF NOT EXISTS playerFormation_playerId_dataId ON playerFormation (playerId, dataId)",
    // Every item granted asks whether its definition is unlocked yet: one seek, not a walk of
    // the player's unlocks.
    "CREATE INDEX IF NOT EXISTS playerUnlockItem_playerId_dataId ON playerUnlockItem (playerId, dataId)",
    "CREATE INDEX IF NOT EXISTS playerClearStage_playerId ON playerClearStage (playerId)",
    "CREATE INDEX IF NOT EXISTS playerBattle_playerId ON playerBattle (playerId)",
    "CREATE INDEX IF NOT EXISTS playerLootBoxPity_playerId ON playerLootBoxPity (playerId)",
    "CREATE INDEX IF NOT EXISTS playerQuest_playerId_dataId ON playerQuest (playerId, dataId)",
};

// Indexes that a newer one above serves in full: kept, they would only slow every item write.
inline constexpr const char* kSqlRetiredIndexes[] = {
    "DROP INDEX IF EXISTS playerItem_playerId_dataId",
    "DROP INDEX IF EXISTS playerUnlockItem_playerId",
};

}  // namespace vantorra::service
