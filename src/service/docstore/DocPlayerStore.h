// DocPlayerStore: the player records as documents in the embedded document store, one collection
// per record kind, one player's documents found through the player-id index.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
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
    Records<player::PlayerItem> ListItemsWornBy(const std::string& playerId,
                                                const std::string& equipItemId) override;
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
    void UpdateBattleResult(const player::PlayerBattle& battle) override;
    void UpdateBattleTurns(const player::PlayerBattle& battle) override;
    void DeleteUnfinishedBattles(const std::string& playerId) override;

    void DeletePlayerProgress(const std::string& playerId) override;

    std::string DumpAll() override;
    // Counts store operations, and the commit of an operation as one more.
    void InjectFaultAt(int stepsFromNow) override { faultCountdown_ = stepsFromNow; }

private:
    // Where one player's items are, so that a write finds the stacks of a definition and the
    // piece worn at a place without reading the whole bag. It is filled once from the player's
    // documents and kept between operations, in step with this store's own writes, for as long
    // as it matches the file: it describes the state after commit `commit`, and any other commit
    // (a write outside an operation, another process, a write that was rolled back or rerun)
    // drops it. Answers are read back from the documents, so it only says where to look.
    struct ItemIndex {
        std::string playerId;
        std::size_t commit = 0;
        // Each stack of a definition as (amount, key), the emptiest first.
        std::unordered_map<std::string, std::set<std::pair<int, std::string>>> byDefinition;
        // The keys of the items worn by a character at a place; unworn items are not listed.
        std::map<std::pair<std::string, std::string>, std::set<std::string>> byWearer;
    };

    void CountStep();
    // The index of that player's items inside the operation's transaction, filled when missing.
    ItemIndex& IndexedItems(const engine::Txn& txn, const std::string& playerId);
    void FillIndex(const engine::Txn& txn, const std::string& playerId, const std::vector<DbPlayerItem>& items);
    static void IndexAdd(ItemIndex& index, const DbPlayerItem& item);
    static void IndexRemove(ItemIndex& index, const DbPlayerItem& item);
    // Keeps the index in step with a write of this operation: `before` is the stored document (if
    // any) and `after` what replaces it (if anything).
    void Reindex(const std::optional<DbPlayerItem>& before, const std::optional<DbPlayerItem>& after);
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
    engine::Collection<DbPlayerQuest> colPlayerQuest_;
    engine::Collection<DbPlayerLootBoxPity> colPlayerLootBoxPity_;
    engine::Collection<DbPlayerBattle> colPlayerBattle_;
    engine::WriteTxn* txn_ = nullptr;
    int faultCountdown_ = 0;
    std::optional<ItemIndex> itemIndex_;
};

}  // namespace vantorra::service
