// DocPlayerStore: the player records as documents in the embedded document store, one collection
// per record kind, one player's documents found through the player-id index.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/docstore/Collection.h"
#include "engine/docstore/DocStore.h"
#include "service/docstore/DbDocuments.h"
#include "service/rules/PlayerStore.h"

namespace vantorra::service {

class DocPlayerStore : public PlayerStore {
public:
    // Opens (creating when missing) the file; a damaged or foreign file is refused with a
    // DocStoreError naming the path.
    DocPlayerStore(const std::filesystem::path& path, engine::DocStoreOptions options = {});

    engine::DocStore& Store() { return store_; }

    // The whole operation runs in one write transaction; a fault aborts it. When the map has to
    // grow, the work runs again from the start (the rules build their answer afresh each time).
    void RunTransaction(const std::function<void()>& work) override;

    std::shared_ptr<player::Player> FindPlayer(const std::string& id) override;
    void InsertPlayer(const player::Player& player) override;
    void UpdatePlayer(const player::Player& player) override;
    int64_t CountPlayersWithProfileName(const std::string& profileName) override;

    std::shared_ptr<player::PlayerAuth> FindAuth(const std::string& type, const std::string& username) override;
    void InsertAuth(const player::PlayerAuth& auth) override;
    void UpdateAuthPassword(const player::PlayerAuth& auth) override;
    Records<player::PlayerAuth> ListAuths(const std::string& playerId) override;

    std::shared_ptr<player::PlayerItem> FindItem(const std::string& id) override;
    Records<player::PlayerItem> ListItems(const std::string& playerId) override;
    Records<player::PlayerItem> ListStacksWithRoom(const std::string& playerId, const std::string& dataId,
                                                   int stackLimit) override;
    std::shared_ptr<player::PlayerItem> FindItemByEquipper(const std::string& playerId,
                                                           const std::string& equipItemId,
                                                           const std::string& equipPosition) override;
    void InsertItem(const player::PlayerItem& item) override;
    void UpdateItem(const player::PlayerItem& item) override;
    void UpdateItemEquipment(const player::PlayerItem& item) override;
    void DeleteItem(const std::string& id) override;

    std::shared_ptr<player::PlayerCurrency> FindCurrency(const std::string& playerId, const std::string& dataId) override;
    void InsertCurrency(const player::PlayerCurrency& currency) override;
    void UpdateCurrency(const player::PlayerCurrency& currency) override;
    Records<player::PlayerCurrency> ListCurrencies(const std::string& playerId) override;

    std::shared_ptr<player::PlayerStamina> FindStamina(const std::string& playerId, const std::string& dataId) override;
    void InsertStamina(const player::PlayerStamina& stamina) override;
    void UpdateStamina(const player::PlayerStamina& stamina) override;
    Records<player::PlayerStamina> ListStaminas(const std::string& playerId) override;

    Records<player::PlayerFormation> ListFormations(const std::string& playerId) override;
    Records<player::PlayerFormation> ListFormationSlots(const std::string& playerId,
                                                        const std::string& formationId) override;
    std::shared_ptr<player::PlayerFormation> FindFormationSlot(const std::string& playerId,
                                                               const std::string& formationId, int position) override;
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

    std::shared_ptr<player::PlayerBattle> FindBattleBySession(const std::string& playerId,
                                                              const std::string& session) override;
    void InsertBattle(const player::PlayerBattle& battle) override;
    void UpdateBattleResult(const player::PlayerBattle& battle) override;
    void DeleteUnfinishedBattles(const std::string& playerId) override;

    void DeletePlayerProgress(const std::string& playerId) override;

    std::string DumpAll() override;
    // Counts store operations, and the commit of an operation as one more.
    void InjectFaultAt(int stepsFromNow) override { faultCountdown_ = stepsFromNow; }

private:
    void CountStep();
    // One player's items as the store would list them now (key order), read once per operation:
    // granting ten loot box picks would otherwise read the whole bag ten times.
    std::vector<DbPlayerItem>& CachedItems(const engine::Txn& txn, const std::string& playerId);
    void CacheWrite(const DbPlayerItem& item);
    void CacheDelete(const std::string& id);
    template <class Fn>
    auto Reading(Fn&& fn);
    template <class Fn>
    void Writing(Fn&& fn);

    engine::DocStore store_;
    // In the order the collections are opened.
    engine::Collection<DbPlayer> colPlayer_;
    engine::Collection<DbPlayerItem> colPlayerItem_;
    engine::Collection<DbPlayerAuth> colPlayerAuth_;
    engine::Collection<DbPlayerCurrency> colPlayerCurrency_;
    engine::Collection<DbPlayerStamina> colPlayerStamina_;
    engine::Collection<DbPlayerFormation> colPlayerFormation_;
    engine::Collection<DbPlayerUnlockItem> colPlayerUnlockItem_;
    engine::Collection<DbPlayerClearStage> colPlayerClearStage_;
    engine::Collection<DbPlayerBattle> colPlayerBattle_;
    engine::WriteTxn* txn_ = nullptr;
    int faultCountdown_ = 0;
    struct ItemCache {
        std::string playerId;
        std::vector<DbPlayerItem> items;
    };
    std::optional<ItemCache> itemCache_;  // only inside an operation's transaction
};

}  // namespace vantorra::service
