// PlayerStore: the storage operations the game rules need, one small operation per read or write.
// The SQL store and the document store implement it; the rules (GameRules.h) never see rows or
// documents, so both backends apply exactly the same rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerQuest.h"
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::service {

template <class T>
using Records = std::vector<std::shared_ptr<T>>;

class PlayerStore {
public:
    virtual ~PlayerStore() = default;

    // Runs `work` as one transaction: every write of it lands, or (when it throws) none does.
    virtual void RunTransaction(const std::function<void()>& work) = 0;

    // Players. The loginToken field holds what the store keeps (a hash of the token).
    virtual std::shared_ptr<player::Player> FindPlayer(const std::string& id) = 0;
    virtual void InsertPlayer(const player::Player& player) = 0;
    // Profile name, login token, experience and selected formation.
    virtual void UpdatePlayer(const player::Player& player) = 0;
    virtual int64_t CountPlayersWithProfileName(const std::string& profileName) = 0;

    virtual std::shared_ptr<player::PlayerAuth> FindAuth(const std::string& type,
                                                         const std::string& username) = 0;
    virtual void InsertAuth(const player::PlayerAuth& auth) = 0;
    virtual void UpdateAuthPassword(const player::PlayerAuth& auth) = 0;
    virtual Records<player::PlayerAuth> ListAuths(const std::string& playerId) = 0;

    virtual std::shared_ptr<player::PlayerItem> FindItem(const std::string& id) = 0;
    virtual Records<player::PlayerItem> ListItems(const std::string& playerId) = 0;
    // The player's stacks of that definition that hold fewer than `stackLimit`, in store order.
    virtual Records<player::PlayerItem> ListStacksWithRoom(const std::string& playerId, const std::string& dataId,
                                                           int stackLimit) = 0;
    virtual std::shared_ptr<player::PlayerItem> FindItemByEquipper(
        const std::string& playerId, const std::string& equipItemId,
        const std::string& equipPosition) = 0;
    // The player's items worn by that item, at any place.
    virtual Records<player::PlayerItem> ListItemsWornBy(const std::string& playerId,
                                                        const std::string& equipItemId) = 0;
    virtual void InsertItem(const player::PlayerItem& item) = 0;
    // Every field but the id.
    virtual void UpdateItem(const player::PlayerItem& item) = 0;
    // Only the wearer and position.
    virtual void UpdateItemEquipment(const player::PlayerItem& item) = 0;
    virtual void DeleteItem(const std::string& id) = 0;

    virtual std::shared_ptr<player::PlayerCurrency> FindCurrency(const std::string& playerId,
                                                                 const std::string& dataId) = 0;
    virtual void InsertCurrency(const player::PlayerCurrency& currency) = 0;
    virtual void UpdateCurrency(const player::PlayerCurrency& currency) = 0;
    virtual Records<player::PlayerCurrency> ListCurrencies(const std::string& playerId) = 0;

    virtual std::shared_ptr<player::PlayerStamina> FindStamina(const std::string& playerId,
                                                               const std::string& dataId) = 0;
    virtual void InsertStamina(const player::PlayerStamina& stamina) = 0;
    virtual void UpdateStamina(const player::PlayerStamina& stamina) = 0;
    virtual Records<player::PlayerStamina> ListStaminas(const std::string& playerId) = 0;

    virtual Records<player::PlayerFormation> ListFormations(const std::string& playerId) = 0;
    virtual Records<player::PlayerFormation> ListFormationSlots(const std::string& playerId,
                                                                const std::string& formationId) = 0;
    virtual std::shared_ptr<player::PlayerFormation> FindFormationSlot(
        const std::string& playerId, const std::string& formationId, int position) = 0;
    virtual void InsertFormation(const player::PlayerFormation& slot) = 0;
    virtual void UpdateFormationItem(const player::PlayerFormation& slot) = 0;

    virtual std::shared_ptr<player::PlayerUnlockItem> FindUnlockItem(const std::string& playerId,
                                                                     const std::string& dataId) = 0;
    virtual void InsertUnlockItem(const player::PlayerUnlockItem& unlock) = 0;
    virtual Records<player::PlayerUnlockItem> ListUnlockItems(const std::string& playerId) = 0;

    virtual std::shared_ptr<player::PlayerClearStage> FindClearStage(const std::string& playerId,
                                                                     const std::string& dataId) = 0;
    virtual void InsertClearStage(const player::PlayerClearStage& clear) = 0;
    virtual void UpdateClearStage(const player::PlayerClearStage& clear) = 0;
    virtual Records<player::PlayerClearStage> ListClearStages(const std::string& playerId) = 0;

    // Draws toward a loot box's guarantee, one record per player and box.
    virtual std::shared_ptr<player::PlayerLootBoxPity> FindLootBoxPity(
        const std::string& playerId, const std::string& dataId) = 0;
    virtual void InsertLootBoxPity(const player::PlayerLootBoxPity& pity) = 0;
    virtual void UpdateLootBoxPity(const player::PlayerLootBoxPity& pity) = 0;
    virtual Records<player::PlayerLootBoxPity> ListLootBoxPities(const std::string& playerId) = 0;

    virtual std::shared_ptr<player::PlayerBattle> FindBattleBySession(const std::string& playerId,
                                                                      const std::string& session) = 0;
    virtual void InsertBattle(const player::PlayerBattle& battle) = 0;
    virtual void UpdateBattleResult(const player::PlayerBattle& battle) = 0;
    // Only the turns.
    virtual void UpdateBattleTurns(const player::PlayerBattle& battle) = 0;
    virtual void DeleteUnfinishedBattles(const std::string& playerId) = 0;

    // Daily quest counts and the login calendar, one record per player and quest id.
    virtual std::shared_ptr<player::PlayerQuest> FindQuest(const std::string& playerId,
                                                           const std::string& dataId) = 0;
    virtual void InsertQuest(const player::PlayerQuest& quest) = 0;
    virtual void UpdateQuest(const player::PlayerQuest& quest) = 0;
    virtual Records<player::PlayerQuest> ListQuests(const std::string& playerId) = 0;

    // A new player's start wipes what an earlier player of the same id left behind.
    virtual void DeletePlayerProgress(const std::string& playerId) = 0;

    // --- for tools and tests ---
    // Every stored record, one line each ("<table>|..."), in a stable order.
    virtual std::string DumpAll() = 0;
    // The store operation that many steps away (1 = the next) fails as a disk fault would;
    // 0 turns it off. Lets tests sweep a fault over every step of an operation.
    virtual void InjectFaultAt(int stepsFromNow) = 0;
};

}  // namespace vantorra::service
