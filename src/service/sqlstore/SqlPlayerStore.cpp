// Rows to records and back for each of the nine tables.
#include "service/sqlstore/SqlPlayerStore.h"

#include "player/BasePlayerData.h"
#include "service/sqlstore/SqlSchema.h"

#include <unordered_set>

namespace vantorra::service {

using namespace player;

namespace {

// Runs the SQL behind the store's loads, saves and deletes, and turns result rows into records
// with the table descriptions from Tables(). A read builds its SELECT text once, executes it with
// bound values and passes the reader to ReadAll or ReadFirst, which let the table convert each
// row. Inserts and updates take both text and parameters from the table description, while the
// deletes, the count and the dump spell out their SQL here. The constructor has to complete the
// schema first, because the later statements name its tables and columns. The operations share
// just the connection, so those that must stand or fall together need RunTransaction around them.
template <class T, class Map>
Records<T> ReadAll(DbRowsReader reader, Map map) {
    Records<T> records;
    // The row count is asked for before the first Read() and sizes the vector once, so a long item
    // list is not moved again and again while it grows. An empty result gives an empty collection,
    // not an error.
    records.reserve(static_cast<size_t>(reader.RowCount()));
    while (reader.Read()) records.push_back(map(reader));
    return records;
}

// Takes at most one row: null means that nothing matched, and further matches are ignored. The
// lookups below pass no ORDER BY, so they rely on their condition picking out a single row.
template <class T, class Map>
std::shared_ptr<T> ReadFirst(DbRowsReader reader, Map map) {
    return reader.Read() ? map(reader) : nullptr;
}

// Every read of a table names its columns through the table's Select().
template <class R>
Records<R> ReadAll(const SqlRecordTable<R>& table, DbRowsReader reader) {
    // The explicit <R> selects the overload above that takes a mapping function. Callers leave it
    // out, and then this overload is chosen, because T stands only in the other one's return type
    // and cannot be deduced.
    return ReadAll<R>(std::move(reader), [&](const DbRowsReader& row) { return table.Read(row); });
}

// Lets the lookups pass a table and a reader, with the record type deduced from the table. The
// reader is taken by value and moved on, so it is used up by the call.
template <class R>
std::shared_ptr<R> ReadFirst(const SqlRecordTable<R>& table, DbRowsReader reader) {
    return ReadFirst<R>(std::move(reader), [&](const DbRowsReader& row) { return table.Read(row); });
}

// The columns a table of an earlier file already has.
std::unordered_set<std::string> ColumnsOf(SqliteConnection& connection, const std::string& table) {
    std::unordered_set<std::string> columns;
    // The table name is one of our own constants, never outside input.
    DbRowsReader rows = connection.ExecuteReader("PRAGMA table_info(" + table + ")");
    while (rows.Read()) columns.insert(rows.GetText(1));
    return columns;
}

}  // namespace

// The connection is opened before the body runs, so the schema work can use it at once. If a
// schema statement throws, the constructor fails and the already built connection_ is destroyed
// with it.
SqlPlayerStore::SqlPlayerStore(const std::filesystem::path& path, SqliteOptions options)
    : connection_(path, options) {
    // The same steps serve a new file and an existing one, so each statement in them has to
    // tolerate being run again on every later start.
    auto setUp = [&] {
        // Each table is created before its columns are read. A table made just now already reports
        // its columns, while one from an earlier file reports what it had then, and the difference
        // becomes the statements that add the rest.
        Tables().ForEach([&](const auto& table) {
            connection_.ExecuteNonQuery(table.CreateSql());
            for (const auto& statement :
                 table.MissingColumnsSql(ColumnsOf(connection_, table.Name()))) {
                connection_.ExecuteNonQuery(statement);
            }
        });
        // Indexes wait until every table has been created and extended, because an index may cover
        // a column that the loop above has only just added.
        for (const char* statement : kSqlIndexes) connection_.ExecuteNonQuery(statement);
        // Runs last, when the current indexes are in place. It also runs on a new file, so these
        // statements must accept that the index they name was never there.
        for (const char* statement : kSqlRetiredIndexes) connection_.ExecuteNonQuery(statement);
    };
    // A new file gets its tables and indexes in one transaction: one durable commit instead of one
    // per statement (a first start would otherwise wait on some twenty disk flushes), and never
    // half a schema. A file that has its tables is opened statement by statement as ever, which
    // takes no write lock when nothing is missing.
    if (ColumnsOf(connection_, Tables().player.Name()).empty()) {
        // SQLite's schema changes obey transactions, so a failure anywhere in setUp undoes the
        // tables made so far, and the next start again finds no player table and takes this same
        // path.
        connection_.Transaction(setUp);
    } else {
        // The player table alone decides which path is taken. A file that has it but lacks a newer
        // table gets that table here, committed by itself; if a later statement fails, the earlier
        // ones stay and the next start carries on from there.
        setUp();
    }
}

// Store calls made inside work go through the same connection and so become part of the
// transaction. An exception from work reaches the caller after the rollback.
void SqlPlayerStore::RunTransaction(const std::function<void()>& work) { connection_.Transaction(work); }

// --- player ---

std::shared_ptr<Player> SqlPlayerStore::FindPlayer(const std::string& id) {
    const auto& table = Tables().player;
    // Built on the first call and shared by all stores in the process, which works because the
    // text holds no values. The unchanging text also lets the connection find its cached prepared
    // statement again. The other static texts below follow the same pattern.
    static const std::string sql = table.Select("id=@id");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@id", id}}));
}

void SqlPlayerStore::InsertPlayer(const Player& p) {
    // The text and the parameter list come from the same object, which keeps the names in the
    // statement and the names being bound in step.
    const auto& insert = Tables().player.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(p));
}

void SqlPlayerStore::UpdatePlayer(const Player& p) {
    // The finished update is kept after the first call; only Params(p) is worked out anew each
    // time. An UPDATE that matches no row is no error in SQLite, and nothing is returned here, so
    // a caller that needs to know must ask the connection's Changes().
    static const auto update = Tables().player.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(p));
}

int64_t SqlPlayerStore::CountPlayersWithProfileName(const std::string& profileName) {
    const auto count = connection_.ExecuteScalar("SELECT COUNT(*) FROM player WHERE profileName=@profileName",
                                                 {{"@profileName", profileName}});
    // COUNT(*) gives one integer row even when no player matches. The two null checks cover the
    // optional and the variant's type, so an absent or non-integer value would count as 0; a
    // failing statement throws instead.
    const auto* value = count ? std::get_if<int64_t>(&*count) : nullptr;
    return value != nullptr ? *value : 0;
}

// --- auth ---

std::shared_ptr<PlayerAuth> SqlPlayerStore::FindAuth(const std::string& type, const std::string& username) {
    const auto& table = Tables().auth;
    // The login type is part of the key, so the same username under two types means two different
    // rows.
    static const std::string sql = table.Select("type=@type AND username=@username");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@type", type}, {"@username", username}}));
}

void SqlPlayerStore::InsertAuth(const PlayerAuth& a) {
    const auto& insert = Tables().auth.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(a));
}

void SqlPlayerStore::UpdateAuthPassword(const PlayerAuth& a) {
    // Only the password column is named, so other fields changed on the record are not written by
    // this call.
    static const auto update = Tables().auth.Update({"password"});
    connection_.ExecuteNonQuery(update.sql, update.Params(a));
}

// One player may have several logins. No order is asked for, so callers must not depend on the
// sequence; the same holds for the other lists by player.
Records<PlayerAuth> SqlPlayerStore::ListAuths(const std::string& playerId) {
    const auto& table = Tables().auth;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- items ---

std::shared_ptr<PlayerItem> SqlPlayerStore::FindItem(const std::string& id) {
    const auto& table = Tables().item;
    // Looks by item id alone, whichever player the item belongs to. A caller that needs the item
    // to be a certain player's has to compare the playerId of the record.
    static const std::string sql = table.Select("id=@id");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@id", id}}));
}

Records<PlayerItem> SqlPlayerStore::ListItems(const std::string& playerId) {
    const auto& table = Tables().item;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// The comparison is strict, so a full stack is left out. With a limit of 10 and stacks of 10, 7
// and 3 made in that order, the result is 7, then 3.
Records<PlayerItem> SqlPlayerStore::ListStacksWithRoom(const std::string& playerId, const std::string& dataId,
                                                       int stackLimit) {
    const auto& table = Tables().item;
    // In the order the stacks were made, as before the index took the amount in.
    static const std::string sql =
        table.Select("playerId=@playerId AND dataId=@dataId AND amount<@limit ORDER BY rowid");
    return ReadAll(table, connection_.ExecuteReader(
                              sql, {{"@playerId", playerId}, {"@dataId", dataId}, {"@limit", stackLimit}}));
}

std::shared_ptr<PlayerItem> SqlPlayerStore::FindItemByEquipper(const std::string& playerId,
                                                               const std::string& equipItemId,
                                                               const std::string& equipPosition) {
    const auto& table = Tables().item;
    // Equality on all three columns asks for the item in one position of one wearer; null means
    // that the position is free.
    static const std::string sql =
        table.Select("playerId=@playerId AND equipItemId=@equipItemId AND equipPosition=@equipPosition");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId},
                                                            {"@equipItemId", equipItemId},
                                                            {"@equipPosition", equipPosition}}));
}

Records<PlayerItem> SqlPlayerStore::ListItemsWornBy(const std::string& playerId, const std::string& equipItemId) {
    const auto& table = Tables().item;
    // The same match without the position, so it returns what the wearer has on in every position.
    static const std::string sql = table.Select("playerId=@playerId AND equipItemId=@equipItemId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@equipItemId", equipItemId}}));
}

void SqlPlayerStore::InsertItem(const PlayerItem& i) {
    const auto& insert = Tables().item.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(i));
}

void SqlPlayerStore::UpdateItem(const PlayerItem& i) {
    static const auto update = Tables().item.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(i));
}

void SqlPlayerStore::UpdateItemEquipment(const PlayerItem& i) {
    // Names just the two equipment columns, so putting an item on or taking it off does not write
    // back an amount held in a possibly older copy of the record.
    static const auto update = Tables().item.Update({"equipItemId", "equipPosition"});
    connection_.ExecuteNonQuery(update.sql, update.Params(i));
}

// An unknown id deletes nothing and raises no error. The statement names only the item's own row,
// so a formation's itemId or another item's equipItemId that mentions it needs a call of its own.
void SqlPlayerStore::DeleteItem(const std::string& id) {
    connection_.ExecuteNonQuery("DELETE FROM playerItem WHERE id=@id", {{"@id", id}});
}

// --- currencies ---

std::shared_ptr<PlayerCurrency> SqlPlayerStore::FindCurrency(const std::string& playerId,
                                                             const std::string& dataId) {
    const auto& table = Tables().currency;
    // A player has a row per currency, found by both ids. Null tells the caller that there is
    // nothing to update yet and that InsertCurrency is the call to make.
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertCurrency(const PlayerCurrency& c) {
    const auto& insert = Tables().currency.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(c));
}

void SqlPlayerStore::UpdateCurrency(const PlayerCurrency& c) {
    static const auto update = Tables().currency.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(c));
}

Records<PlayerCurrency> SqlPlayerStore::ListCurrencies(const std::string& playerId) {
    const auto& table = Tables().currency;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- staminas ---

std::shared_ptr<PlayerStamina> SqlPlayerStore::FindStamina(const std::string& playerId, const std::string& dataId) {
    const auto& table = Tables().stamina;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertStamina(const PlayerStamina& s) {
    const auto& insert = Tables().stamina.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(s));
}

void SqlPlayerStore::UpdateStamina(const PlayerStamina& s) {
    static const auto update = Tables().stamina.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(s));
}

Records<PlayerStamina> SqlPlayerStore::ListStaminas(const std::string& playerId) {
    const auto& table = Tables().stamina;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- formations ---

Records<PlayerFormation> SqlPlayerStore::ListFormations(const std::string& playerId) {
    const auto& table = Tables().formation;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

Records<PlayerFormation> SqlPlayerStore::ListFormationSlots(const std::string& playerId,
                                                            const std::string& formationId) {
    const auto& table = Tables().formation;
    // The formation's id is stored in the dataId column, and each row is one slot. A formation
    // with three stored positions therefore comes back as three records.
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", formationId}}));
}

std::shared_ptr<PlayerFormation> SqlPlayerStore::FindFormationSlot(const std::string& playerId,
                                                                   const std::string& formationId, int position) {
    const auto& table = Tables().formation;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId AND position=@position");
    return ReadFirst(table, connection_.ExecuteReader(
                                sql, {{"@playerId", playerId}, {"@dataId", formationId}, {"@position", position}}));
}

void SqlPlayerStore::InsertFormation(const PlayerFormation& f) {
    const auto& insert = Tables().formation.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(f));
}

void SqlPlayerStore::UpdateFormationItem(const PlayerFormation& f) {
    // Changes who stands in the slot and leaves its formation and position alone.
    static const auto update = Tables().formation.Update({"itemId"});
    connection_.ExecuteNonQuery(update.sql, update.Params(f));
}

// --- unlocked items ---

std::shared_ptr<PlayerUnlockItem> SqlPlayerStore::FindUnlockItem(const std::string& playerId,
                                                                 const std::string& dataId) {
    const auto& table = Tables().unlockItem;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertUnlockItem(const PlayerUnlockItem& u) {
    const auto& insert = Tables().unlockItem.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(u));
}

Records<PlayerUnlockItem> SqlPlayerStore::ListUnlockItems(const std::string& playerId) {
    const auto& table = Tables().unlockItem;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- cleared stages ---

std::shared_ptr<PlayerClearStage> SqlPlayerStore::FindClearStage(const std::string& playerId,
                                                                 const std::string& dataId) {
    const auto& table = Tables().clearStage;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertClearStage(const PlayerClearStage& c) {
    const auto& insert = Tables().clearStage.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(c));
}

void SqlPlayerStore::UpdateClearStage(const PlayerClearStage& c) {
    static const auto update = Tables().clearStage.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(c));
}

Records<PlayerClearStage> SqlPlayerStore::ListClearStages(const std::string& playerId) {
    const auto& table = Tables().clearStage;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- draws toward a loot box's guarantee ---

std::shared_ptr<PlayerLootBoxPity> SqlPlayerStore::FindLootBoxPity(const std::string& playerId,
                                                                   const std::string& dataId) {
    const auto& table = Tables().lootBoxPity;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertLootBoxPity(const PlayerLootBoxPity& p) {
    const auto& insert = Tables().lootBoxPity.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(p));
}

void SqlPlayerStore::UpdateLootBoxPity(const PlayerLootBoxPity& p) {
    static const auto update = Tables().lootBoxPity.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(p));
}

Records<PlayerLootBoxPity> SqlPlayerStore::ListLootBoxPities(const std::string& playerId) {
    const auto& table = Tables().lootBoxPity;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- daily quests ---

std::shared_ptr<PlayerQuest> SqlPlayerStore::FindQuest(const std::string& playerId, const std::string& dataId) {
    const auto& table = Tables().quest;
    static const std::string sql = table.Select("playerId=@playerId AND dataId=@dataId");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@dataId", dataId}}));
}

void SqlPlayerStore::InsertQuest(const PlayerQuest& q) {
    const auto& insert = Tables().quest.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(q));
}

void SqlPlayerStore::UpdateQuest(const PlayerQuest& q) {
    static const auto update = Tables().quest.Update();
    connection_.ExecuteNonQuery(update.sql, update.Params(q));
}

Records<PlayerQuest> SqlPlayerStore::ListQuests(const std::string& playerId) {
    const auto& table = Tables().quest;
    static const std::string sql = table.Select("playerId=@playerId");
    return ReadAll(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}}));
}

// --- battles ---

std::shared_ptr<PlayerBattle> SqlPlayerStore::FindBattleBySession(const std::string& playerId,
                                                                  const std::string& session) {
    const auto& table = Tables().battle;
    // The player id is matched along with the session, so another player's session gives null.
    static const std::string sql = table.Select("playerId=@playerId AND session=@session");
    return ReadFirst(table, connection_.ExecuteReader(sql, {{"@playerId", playerId}, {"@session", session}}));
}

void SqlPlayerStore::InsertBattle(const PlayerBattle& b) {
    const auto& insert = Tables().battle.Insert();
    connection_.ExecuteNonQuery(insert.sql, insert.Params(b));
}

void SqlPlayerStore::UpdateBattleResult(const PlayerBattle& b) {
    // This update and UpdateBattleTurns name different columns, so storing a result does not
    // overwrite the turns, and storing turns does not overwrite the result or rating.
    static const auto update = Tables().battle.Update({"battleResult", "rating"});
    connection_.ExecuteNonQuery(update.sql, update.Params(b));
}

void SqlPlayerStore::UpdateBattleTurns(const PlayerBattle& b) {
    static const auto update = Tables().battle.Update({"turns"});
    connection_.ExecuteNonQuery(update.sql, update.Params(b));
}

// A battleResult of 0 marks a battle as unfinished. Once UpdateBattleResult has stored another
// value, the row survives this call.
void SqlPlayerStore::DeleteUnfinishedBattles(const std::string& playerId) {
    connection_.ExecuteNonQuery("DELETE FROM playerBattle WHERE playerId=@playerId AND battleResult=0",
                                {{"@playerId", playerId}});
}

// Clears seven tables and leaves the player's rows in player, playerAuth, playerCurrency and
// playerBattle. Each DELETE is a statement of its own, so the caller should wrap this in
// RunTransaction: outside one, a failure at playerStamina would leave the three tables before it
// already emptied.
void SqlPlayerStore::DeletePlayerProgress(const std::string& playerId) {
    for (const char* table : {"playerClearStage", "playerFormation", "playerItem", "playerStamina", "playerUnlockItem",
                              "playerLootBoxPity", "playerQuest"}) {
        // The table names are our own constants; only the player id comes from outside.
        connection_.ExecuteNonQuery(std::string("DELETE FROM ") + table + " WHERE playerId=@playerId",
                                    {{"@playerId", playerId}});
    }
}

std::string SqlPlayerStore::DumpAll() {
    std::string dump;
    for (const char* table : {"player", "playerItem", "playerAuth", "playerCurrency", "playerStamina",
                              "playerFormation", "playerUnlockItem", "playerClearStage", "playerBattle",
                              "playerLootBoxPity", "playerQuest"}) {
        // Sorting by id makes the dump independent of the order in which rows were inserted.
        // SELECT * follows the file's own column order, where a column added to an older table
        // comes last, so equal data in two files can still give different text.
        DbRowsReader rows = connection_.ExecuteReader(std::string("SELECT * FROM ") + table + " ORDER BY id");
        while (rows.Read()) {
            dump += table;
            // Each value is preceded by a bar, so a playerItem row holding a, b and 7 becomes
            // "playerItem|a|b|7". Bars and line breaks inside values are not escaped, which suits
            // comparing two dumps but not reading one back.
            for (int column = 0; column < rows.FieldCount(); ++column) dump += "|" + rows.GetText(column);
            dump += "\n";
        }
    }
    return dump;
}

}  // namespace vantorra::service
