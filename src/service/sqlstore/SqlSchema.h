// The nine tables of the SQLite file, in the order they are created. Statements read rows with
// "SELECT *" and address columns by position, so the column order is part of the file format.
#pragma once

namespace vantorra::service {

inline constexpr const char* kSqlSchema[] = {
    "CREATE TABLE IF NOT EXISTS player (id TEXT NOT NULL PRIMARY KEY, profileName TEXT NOT NULL, "
    "loginToken TEXT NOT NULL, exp INTEGER NOT NULL, selectedFormation TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerItem (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, amount INTEGER NOT NULL, exp INTEGER NOT NULL, equipItemId TEXT NOT NULL, "
    "equipPosition TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerAuth (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "type TEXT NOT NULL, username TEXT NOT NULL, password TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerCurrency (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, amount INTEGER NOT NULL, purchasedAmount INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerStamina (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, amount INTEGER NOT NULL, recoveredTime INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerFormation (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, position INTEGER NOT NULL, itemId TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerUnlockItem (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, amount INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerClearStage (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, bestRating INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS playerBattle (id TEXT NOT NULL PRIMARY KEY, playerId TEXT NOT NULL, "
    "dataId TEXT NOT NULL, session TEXT NOT NULL, battleResult INTEGER NOT NULL, rating INTEGER NOT NULL)",
};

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
    "CREATE INDEX IF NOT EXISTS playerUnlockItem_playerId ON playerUnlockItem (playerId)",
    "CREATE INDEX IF NOT EXISTS playerClearStage_playerId ON playerClearStage (playerId)",
    "CREATE INDEX IF NOT EXISTS playerBattle_playerId ON playerBattle (playerId)",
};

// Indexes that a newer one above serves in full: kept, they would only slow every item write.
inline constexpr const char* kSqlRetiredIndexes[] = {
    "DROP INDEX IF EXISTS playerItem_playerId_dataId",
};

}  // namespace vantorra::service
