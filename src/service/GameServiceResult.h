// The records a service call answers with. Each belongs to whoever receives it; its lists always
// exist (empty when there is nothing to tell), and a record that reports an error carries empty
// lists and no records. How the game instance merges them into the player tables lives with the
// game instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Currency.h"

namespace vantorra::player {
class Player;
class PlayerAuth;
class PlayerClearStage;
class PlayerCurrency;
class PlayerFormation;
class PlayerItem;
class PlayerQuest;
class PlayerLootBoxPity;
class PlayerStamina;
class PlayerUnlockItem;
}  // namespace vantorra::player

namespace vantorra::service {

struct GameServiceResult {
    // One of GameServiceErrorCode, or empty on success.
    std::string error;

    bool Success() const { return error.empty(); }
};

struct PlayerResult : GameServiceResult {
    std::shared_ptr<player::Player> player;
};

struct ServiceTimeResult : GameServiceResult {
    // Milliseconds since 0001-01-01 00:00, the unit of every stored time of the service.
    int64_t serviceTime = 0;
};

struct StartStageResult : GameServiceResult {
    // The stage stamina after paying for this run.
    std::shared_ptr<player::PlayerStamina> stamina;
    // The battle session id the finish call has to name.
    std::string session;
};

// In every result below: createItems holds item records that did not exist before the call,
// updateItems the full new state of changed item records, deleteItemIds the ids of item records
// that are gone, updateCurrencies the full new state of changed currency records.
struct FinishStageResult : PlayerResult {
    // 0 unless the battle was won.
    int rating = 0;
    int rewardPlayerExp = 0;
    int rewardCharacterExp = 0;
    int rewardSoftCurrency = 0;
    // The dropped items as granted, for the win screen.
    std::vector<std::shared_ptr<player::PlayerItem>> rewardItems;
    std::vector<std::shared_ptr<player::PlayerCurrency>> updateCurrencies;
    std::vector<std::shared_ptr<player::PlayerItem>> createItems;
    std::vector<std::shared_ptr<player::PlayerItem>> updateItems;
    std::vector<std::string> deleteItemIds;
    // Absent unless the battle was won.
    std::shared_ptr<player::PlayerClearStage> clearStage;
    // The stage's star goals this win met (bit i for goal i), and those of them met for the
    // first time, whose rewards this win paid.
    int starGoalsMet = 0;
    int starGoalsNew = 0;
    // Whether this was the stage's first win (its first-clear reward was paid).
    bool firstClear = false;
    // What the first clear and the new goals paid, one entry per currency (also in
    // updateCurrencies with the balances).
    std::vector<data::CurrencyAmount> rewardStarCurrencies;
};

struct StarChestResult : PlayerResult {
    std::vector<data::CurrencyAmount> rewardCurrencies;
    std::vector<std::shared_ptr<player::PlayerCurrency>> updateCurrencies;
};

struct FinishRewardVideoResult : PlayerResult {
    int rewardHardCurrency = 0;
    std::vector<std::shared_ptr<player::PlayerCurrency>> updateCurrencies;
};

struct CurrencyResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerCurrency>> updateCurrencies;
};

struct ItemResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerCurrency>> updateCurrencies;
    std::vector<std::shared_ptr<player::PlayerItem>> createItems;
    std::vector<std::shared_ptr<player::PlayerItem>> updateItems;
    std::vector<std::string> deleteItemIds;
};

// The list reads. Each kind is its own type so that a handler cannot be handed the wrong list.
struct AuthListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerAuth>> list;
};
struct ItemListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerItem>> list;
};
struct CurrencyListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerCurrency>> list;
};
struct StaminaListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerStamina>> list;
};
struct FormationListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerFormation>> list;
};
struct UnlockItemListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerUnlockItem>> list;
};
struct ClearStageListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerClearStage>> list;
};
// The player's kept counts of draws toward loot box guarantees (a box never drawn has none).
struct LootBoxPityListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerLootBoxPity>> list;
};
// Loot box definition ids, in the service's order.
struct AvailableLootBoxListResult : GameServiceResult {
    std::vector<std::string> list;
};
// Package definition ids, in the service's order.
struct AvailableIapPackageListResult : GameServiceResult {
    std::vector<std::string> list;
};
// The day's quests as the service counts them, one record per quest of the content in content
// order (a quest not yet begun today has progress 0), and the login calendar.
struct QuestListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::PlayerQuest>> list;
    // The calendar day (1 for the first) that a claim today pays, or that today's claim paid;
    // 0 when the content has no calendar.
    int loginDay = 0;
    bool loginClaimable = false;
    // When the next day begins, in the unit of ServiceTimeResult.
    int64_t nextDayTurn = 0;
};

// Listed players: helpers, friends or friend requests.
struct FriendListResult : GameServiceResult {
    std::vector<std::shared_ptr<player::Player>> list;
};

}  // namespace vantorra::service
