// Rows to records and back for each of the nine tables.
#include "service/sqlstore/SqlPlayerStore.h"

#include "player/BasePlayerData.h"
#include "service/sqlstore/SqlSchema.h"

namespace vantorra::service {

using namespace player;

namespace {

template <class T, class Map>
Records<T> ReadAll(DbRowsReader reader, Map map) {
    Records<T> records;
    records.reserve(static_cast<size_t>(reader.RowCount()));
    while (reader.Read()) records.push_back(map(reader));
    return records;
}

template <class T, class Map>
std::shared_ptr<T> ReadFirst(DbRowsReader reader, Map map) {
    return reader.Read() ? map(reader) : nullptr;
}

std::shared_ptr<Player> MapPlayer(const DbRowsReader& r) {
    auto record = std::make_shared<Player>();
    record->SetId(r.GetText(0));
    record->SetProfileName(r.GetText(1));
    record->SetLoginToken(r.GetText(2));
    record->SetExp(r.GetInt32(3));
    record->SetSelectedFormation(r.GetText(4));
    return record;
}

std::shared_ptr<PlayerItem> MapItem(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerItem>();
    record->SetId(r.GetText(0));
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetAmount(r.GetInt32(3));
    record->SetExp(r.GetInt32(4));
    record->SetEquipItemId(r.GetText(5));
    record->SetEquipPosition(r.GetText(6));
    return record;
}

std::shared_ptr<PlayerAuth> MapAuth(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerAuth>();
    record->SetPlayerId(r.GetText(1));
    record->SetType(r.GetText(2));
    record->SetUsername(r.GetText(3));
    record->SetPassword(r.GetText(4));
    return record;
}

std::shared_ptr<PlayerCurrency> MapCurrency(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerCurrency>();
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetAmount(r.GetInt32(3));
    record->SetPurchasedAmount(r.GetInt32(4));
    return record;
}

std::shared_ptr<PlayerStamina> MapStamina(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerStamina>();
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetAmount(r.GetInt32(3));
    record->SetRecoveredTime(r.GetInt64(4));
    return record;
}

std::shared_ptr<PlayerFormation> MapFormation(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerFormation>();
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetPosition(r.GetInt32(3));
    record->SetItemId(r.GetText(4));
    return record;
}

std::shared_ptr<PlayerUnlockItem> MapUnlock(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerUnlockItem>();
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetAmount(r.GetInt32(3));
    return record;
}

std::shared_ptr<PlayerClearStage> MapClear(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerClearStage>();
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetBestRating(r.GetInt32(3));
    return record;
}

std::shared_ptr<PlayerBattle> MapBattle(const DbRowsReader& r) {
    auto record = std::make_shared<PlayerBattle>();
    record->SetId(r.GetText(0));
    record->SetPlayerId(r.GetText(1));
    record->SetDataId(r.GetText(2));
    record->SetSession(r.GetText(3));
    record->SetBattleResult(static_cast<uint32_t>(r.GetInt64(4)));
    record->SetRating(r.GetInt32(5));
    return record;
}

}  // namespace

SqlPlayerStore::SqlPlayerStore(const std::filesystem::path& path, SqliteOptions options)
    : connection_(path, options) {
    for (const char* statement : kSqlSchema) connection_.ExecuteNonQuery(statement);
    for (const char* statement : kSqlIndexes) connection_.ExecuteNonQuery(statement);
    for (const char* statement : kSqlRetiredIndexes) connection_.ExecuteNonQuery(statement);
}

void SqlPlayerStore::RunTransaction(const std::function<void()>& work) { connection_.Transaction(work); }

// --- player ---

std::shared_ptr<Player> SqlPlayerStore::FindPlayer(const std::string& id) {
    return ReadFirst<Player>(connection_.ExecuteReader("SELECT * FROM player WHERE id=@id", {{"@id", id}}),
                             MapPlayer);
}

void SqlPlayerStore::InsertPlayer(const Player& p) {
    connection_.ExecuteNonQuery(
        "INSERT INTO player (id, profileName, loginToken, exp, selectedFormation) "
        "VALUES (@id, @profileName, @loginToken, @exp, @selectedFormation)",
        {{"@id", p.Id()}, {"@profileName", p.ProfileName()}, {"@loginToken", p.LoginToken()},
         {"@exp", p.Exp()}, {"@selectedFormation", p.SelectedFormation()}});
}

void SqlPlayerStore::UpdatePlayer(const Player& p) {
    connection_.ExecuteNonQuery(
        "UPDATE player SET profileName=@profileName, loginToken=@loginToken, exp=@exp, "
        "selectedFormation=@selectedFormation WHERE id=@id",
        {{"@id", p.Id()}, {"@profileName", p.ProfileName()}, {"@loginToken", p.LoginToken()},
         {"@exp", p.Exp()}, {"@selectedFormation", p.SelectedFormation()}});
}

int64_t SqlPlayerStore::CountPlayersWithProfileName(const std::string& profileName) {
    const auto count = connection_.ExecuteScalar("SELECT COUNT(*) FROM player WHERE profileName=@profileName",
                                                 {{"@profileName", profileName}});
    const auto* value = count ? std::get_if<int64_t>(&*count) : nullptr;
    return value != nullptr ? *value : 0;
}

// --- auth ---

std::shared_ptr<PlayerAuth> SqlPlayerStore::FindAuth(const std::string& type, const std::string& username) {
    return ReadFirst<PlayerAuth>(
        connection_.ExecuteReader("SELECT * FROM playerAuth WHERE type=@type AND username=@username",
                                  {{"@type", type}, {"@username", username}}),
        MapAuth);
}

void SqlPlayerStore::InsertAuth(const PlayerAuth& a) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerAuth (id, playerId, type, username, password) "
        "VALUES (@id, @playerId, @type, @username, @password)",
        {{"@id", a.Id()}, {"@playerId", a.PlayerId()}, {"@type", a.Type()}, {"@username", a.Username()},
         {"@password", a.Password()}});
}

void SqlPlayerStore::UpdateAuthPassword(const PlayerAuth& a) {
    connection_.ExecuteNonQuery("UPDATE playerAuth SET password=@password WHERE id=@id",
                                {{"@id", a.Id()}, {"@password", a.Password()}});
}

Records<PlayerAuth> SqlPlayerStore::ListAuths(const std::string& playerId) {
    return ReadAll<PlayerAuth>(
        connection_.ExecuteReader("SELECT * FROM playerAuth WHERE playerId=@playerId", {{"@playerId", playerId}}),
        MapAuth);
}

// --- items ---

std::shared_ptr<PlayerItem> SqlPlayerStore::FindItem(const std::string& id) {
    return ReadFirst<PlayerItem>(
        connection_.ExecuteReader("SELECT * FROM playerItem WHERE id=@id", {{"@id", id}}), MapItem);
}

Records<PlayerItem> SqlPlayerStore::ListItems(const std::string& playerId) {
    return ReadAll<PlayerItem>(
        connection_.ExecuteReader("SELECT * FROM playerItem WHERE playerId=@playerId", {{"@playerId", playerId}}),
        MapItem);
}

Records<PlayerItem> SqlPlayerStore::ListStacksWithRoom(const std::string& playerId, const std::string& dataId,
                                                       int stackLimit) {
    return ReadAll<PlayerItem>(
        connection_.ExecuteReader(
            // In the order the stacks were made, as before the index took the amount in.
            "SELECT * FROM playerItem WHERE playerId=@playerId AND dataId=@dataId AND amount<@limit ORDER BY rowid",
            {{"@playerId", playerId}, {"@dataId", dataId}, {"@limit", stackLimit}}),
        MapItem);
}

std::shared_ptr<PlayerItem> SqlPlayerStore::FindItemByEquipper(const std::string& playerId,
                                                               const std::string& equipItemId,
                                                               const std::string& equipPosition) {
    return ReadFirst<PlayerItem>(
        connection_.ExecuteReader("SELECT * FROM playerItem WHERE playerId=@playerId AND "
                                  "equipItemId=@equipItemId AND equipPosition=@equipPosition",
                                  {{"@playerId", playerId},
                                   {"@equipItemId", equipItemId},
                                   {"@equipPosition", equipPosition}}),
        MapItem);
}

void SqlPlayerStore::InsertItem(const PlayerItem& i) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerItem (id, playerId, dataId, amount, exp, equipItemId, equipPosition) "
        "VALUES (@id, @playerId, @dataId, @amount, @exp, @equipItemId, @equipPosition)",
        {{"@id", i.Id()}, {"@playerId", i.PlayerId()}, {"@dataId", i.DataId()}, {"@amount", i.Amount()},
         {"@exp", i.Exp()}, {"@equipItemId", i.EquipItemId()}, {"@equipPosition", i.EquipPosition()}});
}

void SqlPlayerStore::UpdateItem(const PlayerItem& i) {
    connection_.ExecuteNonQuery(
        "UPDATE playerItem SET playerId=@playerId, dataId=@dataId, amount=@amount, exp=@exp, "
        "equipItemId=@equipItemId, equipPosition=@equipPosition WHERE id=@id",
        {{"@id", i.Id()}, {"@playerId", i.PlayerId()}, {"@dataId", i.DataId()}, {"@amount", i.Amount()},
         {"@exp", i.Exp()}, {"@equipItemId", i.EquipItemId()}, {"@equipPosition", i.EquipPosition()}});
}

void SqlPlayerStore::UpdateItemEquipment(const PlayerItem& i) {
    connection_.ExecuteNonQuery(
        "UPDATE playerItem SET equipItemId=@equipItemId, equipPosition=@equipPosition WHERE id=@id",
        {{"@id", i.Id()}, {"@equipItemId", i.EquipItemId()}, {"@equipPosition", i.EquipPosition()}});
}

void SqlPlayerStore::DeleteItem(const std::string& id) {
    connection_.ExecuteNonQuery("DELETE FROM playerItem WHERE id=@id", {{"@id", id}});
}

// --- currencies ---

std::shared_ptr<PlayerCurrency> SqlPlayerStore::FindCurrency(const std::string& playerId,
                                                             const std::string& dataId) {
    return ReadFirst<PlayerCurrency>(
        connection_.ExecuteReader("SELECT * FROM playerCurrency WHERE playerId=@playerId AND dataId=@dataId",
                                  {{"@playerId", playerId}, {"@dataId", dataId}}),
        MapCurrency);
}

void SqlPlayerStore::InsertCurrency(const PlayerCurrency& c) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerCurrency (id, playerId, dataId, amount, purchasedAmount) "
        "VALUES (@id, @playerId, @dataId, @amount, @purchasedAmount)",
        {{"@id", c.Id()}, {"@playerId", c.PlayerId()}, {"@dataId", c.DataId()}, {"@amount", c.Amount()},
         {"@purchasedAmount", c.PurchasedAmount()}});
}

void SqlPlayerStore::UpdateCurrency(const PlayerCurrency& c) {
    connection_.ExecuteNonQuery(
        "UPDATE playerCurrency SET amount=@amount, purchasedAmount=@purchasedAmount WHERE id=@id",
        {{"@id", c.Id()}, {"@amount", c.Amount()}, {"@purchasedAmount", c.PurchasedAmount()}});
}

Records<PlayerCurrency> SqlPlayerStore::ListCurrencies(const std::string& playerId) {
    return ReadAll<PlayerCurrency>(connection_.ExecuteReader("SELECT * FROM playerCurrency WHERE playerId=@playerId",
                                                             {{"@playerId", playerId}}),
                                   MapCurrency);
}

// --- staminas ---

std::shared_ptr<PlayerStamina> SqlPlayerStore::FindStamina(const std::string& playerId, const std::string& dataId) {
    return ReadFirst<PlayerStamina>(
        connection_.ExecuteReader("SELECT * FROM playerStamina WHERE playerId=@playerId AND dataId=@dataId",
                                  {{"@playerId", playerId}, {"@dataId", dataId}}),
        MapStamina);
}

void SqlPlayerStore::InsertStamina(const PlayerStamina& s) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerStamina (id, playerId, dataId, amount, recoveredTime) "
        "VALUES (@id, @playerId, @dataId, @amount, @recoveredTime)",
        {{"@id", s.Id()}, {"@playerId", s.PlayerId()}, {"@dataId", s.DataId()}, {"@amount", s.Amount()},
         {"@recoveredTime", s.RecoveredTime()}});
}

void SqlPlayerStore::UpdateStamina(const PlayerStamina& s) {
    connection_.ExecuteNonQuery("UPDATE playerStamina SET amount=@amount, recoveredTime=@recoveredTime WHERE id=@id",
                                {{"@id", s.Id()}, {"@amount", s.Amount()}, {"@recoveredTime", s.RecoveredTime()}});
}

Records<PlayerStamina> SqlPlayerStore::ListStaminas(const std::string& playerId) {
    return ReadAll<PlayerStamina>(connection_.ExecuteReader("SELECT * FROM playerStamina WHERE playerId=@playerId",
                                                            {{"@playerId", playerId}}),
                                  MapStamina);
}

// --- formations ---

Records<PlayerFormation> SqlPlayerStore::ListFormations(const std::string& playerId) {
    return ReadAll<PlayerFormation>(connection_.ExecuteReader("SELECT * FROM playerFormation WHERE playerId=@playerId",
                                                              {{"@playerId", playerId}}),
                                    MapFormation);
}

Records<PlayerFormation> SqlPlayerStore::ListFormationSlots(const std::string& playerId,
                                                            const std::string& formationId) {
    return ReadAll<PlayerFormation>(
        connection_.ExecuteReader("SELECT * FROM playerFormation WHERE playerId=@playerId AND dataId=@dataId",
                                  {{"@playerId", playerId}, {"@dataId", formationId}}),
        MapFormation);
}

std::shared_ptr<PlayerFormation> SqlPlayerStore::FindFormationSlot(const std::string& playerId,
                                                                   const std::string& formationId, int position) {
    return ReadFirst<PlayerFormation>(
        connection_.ExecuteReader(
            "SELECT * FROM playerFormation WHERE playerId=@playerId AND dataId=@dataId AND position=@position",
            {{"@playerId", playerId}, {"@dataId", formationId}, {"@position", position}}),
        MapFormation);
}

void SqlPlayerStore::InsertFormation(const PlayerFormation& f) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerFormation (id, playerId, dataId, position, itemId) "
        "VALUES (@id, @playerId, @dataId, @position, @itemId)",
        {{"@id", f.Id()}, {"@playerId", f.PlayerId()}, {"@dataId", f.DataId()}, {"@position", f.Position()},
         {"@itemId", f.ItemId()}});
}

void SqlPlayerStore::UpdateFormationItem(const PlayerFormation& f) {
    connection_.ExecuteNonQuery("UPDATE playerFormation SET itemId=@itemId WHERE id=@id",
                                {{"@id", f.Id()}, {"@itemId", f.ItemId()}});
}

// --- unlocked items ---

std::shared_ptr<PlayerUnlockItem> SqlPlayerStore::FindUnlockItem(const std::string& playerId,
                                                                 const std::string& dataId) {
    return ReadFirst<PlayerUnlockItem>(
        connection_.ExecuteReader("SELECT * FROM playerUnlockItem WHERE playerId=@playerId AND dataId=@dataId",
                                  {{"@playerId", playerId}, {"@dataId", dataId}}),
        MapUnlock);
}

void SqlPlayerStore::InsertUnlockItem(const PlayerUnlockItem& u) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerUnlockItem (id, playerId, dataId, amount) VALUES (@id, @playerId, @dataId, @amount)",
        {{"@id", u.Id()}, {"@playerId", u.PlayerId()}, {"@dataId", u.DataId()}, {"@amount", 0}});
}

Records<PlayerUnlockItem> SqlPlayerStore::ListUnlockItems(const std::string& playerId) {
    return ReadAll<PlayerUnlockItem>(
        connection_.ExecuteReader("SELECT * FROM playerUnlockItem WHERE playerId=@playerId", {{"@playerId", playerId}}),
        MapUnlock);
}

// --- cleared stages ---

std::shared_ptr<PlayerClearStage> SqlPlayerStore::FindClearStage(const std::string& playerId,
                                                                 const std::string& dataId) {
    return ReadFirst<PlayerClearStage>(
        connection_.ExecuteReader("SELECT * FROM playerClearStage WHERE playerId=@playerId AND dataId=@dataId",
                                  {{"@playerId", playerId}, {"@dataId", dataId}}),
        MapClear);
}

void SqlPlayerStore::InsertClearStage(const PlayerClearStage& c) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerClearStage (id, playerId, dataId, bestRating) "
        "VALUES (@id, @playerId, @dataId, @bestRating)",
        {{"@id", c.Id()}, {"@playerId", c.PlayerId()}, {"@dataId", c.DataId()}, {"@bestRating", c.BestRating()}});
}

void SqlPlayerStore::UpdateClearStage(const PlayerClearStage& c) {
    connection_.ExecuteNonQuery("UPDATE playerClearStage SET bestRating=@bestRating WHERE id=@id",
                                {{"@id", c.Id()}, {"@bestRating", c.BestRating()}});
}

Records<PlayerClearStage> SqlPlayerStore::ListClearStages(const std::string& playerId) {
    return ReadAll<PlayerClearStage>(
        connection_.ExecuteReader("SELECT * FROM playerClearStage WHERE playerId=@playerId", {{"@playerId", playerId}}),
        MapClear);
}

// --- battles ---

std::shared_ptr<PlayerBattle> SqlPlayerStore::FindBattleBySession(const std::string& playerId,
                                                                  const std::string& session) {
    return ReadFirst<PlayerBattle>(
        connection_.ExecuteReader("SELECT * FROM playerBattle WHERE playerId=@playerId AND session=@session",
                                  {{"@playerId", playerId}, {"@session", session}}),
        MapBattle);
}

void SqlPlayerStore::InsertBattle(const PlayerBattle& b) {
    connection_.ExecuteNonQuery(
        "INSERT INTO playerBattle (id, playerId, dataId, session, battleResult, rating) "
        "VALUES (@id, @playerId, @dataId, @session, @battleResult, @rating)",
        {{"@id", b.Id()}, {"@playerId", b.PlayerId()}, {"@dataId", b.DataId()}, {"@session", b.Session()},
         {"@battleResult", static_cast<int64_t>(b.BattleResult())}, {"@rating", b.Rating()}});
}

void SqlPlayerStore::UpdateBattleResult(const PlayerBattle& b) {
    connection_.ExecuteNonQuery("UPDATE playerBattle SET battleResult=@battleResult, rating=@rating WHERE id=@id",
                                {{"@id", b.Id()},
                                 {"@battleResult", static_cast<int64_t>(b.BattleResult())},
                                 {"@rating", b.Rating()}});
}

void SqlPlayerStore::DeleteUnfinishedBattles(const std::string& playerId) {
    connection_.ExecuteNonQuery("DELETE FROM playerBattle WHERE playerId=@playerId AND battleResult=0",
                                {{"@playerId", playerId}});
}

void SqlPlayerStore::DeletePlayerProgress(const std::string& playerId) {
    for (const char* table : {"playerClearStage", "playerFormation", "playerItem", "playerStamina", "playerUnlockItem"}) {
        // The table names are our own constants; only the player id comes from outside.
        connection_.ExecuteNonQuery(std::string("DELETE FROM ") + table + " WHERE playerId=@playerId",
                                    {{"@playerId", playerId}});
    }
}

std::string SqlPlayerStore::DumpAll() {
    std::string dump;
    for (const char* table : {"player", "playerItem", "playerAuth", "playerCurrency", "playerStamina",
                              "playerFormation", "playerUnlockItem", "playerClearStage", "playerBattle"}) {
        DbRowsReader rows = connection_.ExecuteReader(std::string("SELECT * FROM ") + table + " ORDER BY id");
        while (rows.Read()) {
            dump += table;
            for (int column = 0; column < rows.FieldCount(); ++column) dump += "|" + rows.GetText(column);
            dump += "\n";
        }
    }
    return dump;
}

}  // namespace vantorra::service
