// SqlPlayerStore: the player records in the nine tables of the SQLite file, one statement per
// store operation, every value a bound parameter.
#pragma once

#include <filesystem>
#include <memory>

#include "service/rules/PlayerStore.h"
#include "service/sqlite/SqliteConnection.h"

namespace vantorra::service {

// Answers the PlayerStore calls by running SQL on one SqliteConnection that the object owns.
// Lookups give a record or null, lists give a collection that may be empty, and a changed record
// reaches the file only when it is passed to an insert or update. No record is kept between calls,
// so a read sees what earlier calls wrote, even inside a transaction that is still open.
// SQLiteGameService holds such a store and hands it out through Store().
class SqlPlayerStore : public PlayerStore {
public:
    // Opens (creating when missing) the file and its tables; a file that is not a database is
    // refused with an SqliteError naming the path.
    SqlPlayerStore(const std::filesystem::path& path, SqliteOptions options = {});

    // Statements run directly on this connection join whatever transaction the store has open. The
    // reference is valid only as long as the store lives.
    SqliteConnection& Connection() { return connection_; }
    // Lets a const owner ask about the connection, as SQLiteGameService::DbPath() does for the
    // path.
    const SqliteConnection& Connection() const { return connection_; }

    // Calls may be nested: an inner one joins the outer transaction, so its changes become durable
    // only when the outermost work has returned and been committed.
    void RunTransaction(const std::function<void()>& work) override;

    std::shared_ptr<player::Player> FindPlayer(const std::string& id) override;
    void InsertPlayer(const player::Player& player) override;
    void UpdatePlayer(const player::Player& player) override;
    // Counts across all players in the file, so a player who already has the name is counted too.
    int64_t CountPlayersWithProfileName(const std::string& profileName) override;

    std::shared_ptr<player::PlayerAuth> FindAuth(const std::string& type,
                                                 const std::string& username) override;
    void InsertAuth(const player::PlayerAuth& auth) override;
    // Reads the new password from the record; the caller sets it there first.
    void UpdateAuthPassword(const player::PlayerAuth& auth) override;
    Records<player::PlayerAuth> ListAuths(const std::string& playerId) override;

    std::shared_ptr<player::PlayerItem> FindItem(const std::string& id) override;
    Records<player::PlayerItem> ListItems(const std::string& playerId) override;
    // Returns only stacks with an amount below stackLimit, oldest first, so a caller can fill them
    // in turn and insert new items for what is left over.
    Records<player::PlayerItem> ListStacksWithRoom(const std::string& playerId, const std::string& dataId,
                                                   int stackLimit) override;
    std::shared_ptr<player::PlayerItem> FindItemByEquipper(const std::string& playerId,
                                                           const std::string& equipItemId,
                                                           const std::string& equipPosition) override;
    Records<player::PlayerItem> ListItemsWornBy(const std::string& playerId,
                                                const std::string& equipItemId) override;
    void InsertItem(const player::PlayerItem& item) override;
    void UpdateItem(const player::PlayerItem& item) override;
    // Writes equipItemId and equipPosition only. Use UpdateItem when other fields, such as the
    // amount, have changed as well.
    void UpdateItemEquipment(const player::PlayerItem& item) override;
    void DeleteItem(const std::string& id) override;

    std::shared_ptr<player::PlayerCurrency> FindCurrency(const std::string& playerId,
                                                         const std::string& dataId) override;
    void InsertCurrency(const player::PlayerCurrency& currency) override;
    void UpdateCurrency(const player::PlayerCurrency& currency) override;
    Records<player::PlayerCurrency> ListCurrencies(const std::string& playerId) override;

    std::shared_ptr<player::PlayerStamina> FindStamina(const std::string& playerId,
                                                       const std::string& dataId) override;
    void InsertStamina(const player::PlayerStamina& stamina) override;
    void UpdateStamina(const player::PlayerStamina& stamina) override;
    Records<player::PlayerStamina> ListStaminas(const std::string& playerId) override;

    // Returns the slots of all the player's formations together; the records' dataId tells which
    // formation each belongs to.
    Records<player::PlayerFormation> ListFormations(const std::string& playerId) override;
    Records<player::PlayerFormation> ListFormationSlots(const std::string& playerId,
                                                        const std::string& formationId) override;
    // Null means that no row is stored for this position, so the slot needs InsertFormation before
    // UpdateFormationItem can have an effect.
    std::shared_ptr<player::PlayerFormation> FindFormationSlot(const std::string& playerId,
                                                               const std::string& formationId,
                                                               int position) override;
    void InsertFormation(const player::PlayerFormation& slot) override;
    void UpdateFormationItem(const player::PlayerFormation& slot) override;

    std::shared_ptr<player::PlayerUnlockItem> FindUnlockItem(const std::string& playerId,
                                                             const std::string& dataId) override;
    void InsertUnlockItem(const player::PlayerUnlockItem& unlock) override;
    Records<player::PlayerUnlockItem> ListUnlockItems(const std::string& playerId) override;

    std::shared_ptr<player::PlayerClearStage> FindClearStage(const std::string& playerId,
                                                             const std::string& dataId) override;
    void InsertClearStage(const player::PlayerClearStage& clear) override;
    void UpdateClearStage(const player::PlayerClearStage& clear) override;
    Records<player::PlayerClearStage> ListClearStages(const std::string& playerId) override;
    std::shared_ptr<player::PlayerLootBoxPity> FindLootBoxPity(const std::string& playerId,
                                                               const std::string& dataId) override;
    void InsertLootBoxPity(const player::PlayerLootBoxPity& pity) override;
    void UpdateLootBoxPity(const player::PlayerLootBoxPity& pity) override;
    Records<player::PlayerLootBoxPity> ListLootBoxPities(const std::string& playerId) override;

    std::shared_ptr<player::PlayerQuest> FindQuest(const std::string& playerId,
                                                   const std::string& dataId) override;
    void InsertQuest(const player::PlayerQuest& quest) override;
    void UpdateQuest(const player::PlayerQuest& quest) override;
    Records<player::PlayerQuest> ListQuests(const std::string& playerId) override;

    std::shared_ptr<player::PlayerBattle> FindBattleBySession(const std::string& playerId,
                                                              const std::string& session) override;
    void InsertBattle(const player::PlayerBattle& battle) override;
    // Stores battleResult and rating. A result other than 0 also protects the battle from
    // DeleteUnfinishedBattles.
    void UpdateBattleResult(const player::PlayerBattle& battle) override;
    void UpdateBattleTurns(const player::PlayerBattle& battle) override;
    // Affects this player's battles only, and all of them that still have a result of 0, not just
    // the latest.
    void DeleteUnfinishedBattles(const std::string& playerId) override;

    // The account, its logins, its currencies and its battles are kept, so the player can still be
    // found afterwards.
    void DeletePlayerProgress(const std::string& playerId) override;

    // Covers eleven tables with one SELECT each, and these count toward a fault set with
    // InjectFaultAt. Take the dump after switching a pending fault off, or the dump itself may
    // fail.
    std::string DumpAll() override;
    // Counts SQL statements, BEGIN and COMMIT included.
    void InjectFaultAt(int stepsFromNow) override { connection_.InjectFaultAt(stepsFromNow); }

private:
    // The store's only state. It is opened at the start of the constructor and released when the
    // store is destroyed.
    SqliteConnection connection_;
};

}  // namespace vantorra::service
