// The JSON shapes of player records and service results on the service console, field names as
// the records name them. Derived values (levels, prices, attributes) are added for the table dump.
#pragma once

#include <nlohmann/json.hpp>

#include "service/GameServiceResult.h"

namespace vantorra::cli {

// Fields keep the order they are written in, so the lines read like the records.
using Json = nlohmann::ordered_json;

Json RecordJson(const player::Player& record);
Json RecordJson(const player::PlayerAuth& record);
Json RecordJson(const player::PlayerItem& record);
Json RecordJson(const player::PlayerCurrency& record);
Json RecordJson(const player::PlayerStamina& record);
Json RecordJson(const player::PlayerFormation& record);
Json RecordJson(const player::PlayerUnlockItem& record);
Json RecordJson(const player::PlayerClearStage& record);
Json RecordJson(const player::PlayerQuest& record);
Json RecordJson(const player::PlayerLootBoxPity& record);

// The record with its derived values beside the stored ones.
Json DerivedJson(const player::Player& record);
Json DerivedJson(const player::PlayerItem& record);

Json ResultJson(const service::GameServiceResult& result);
Json ResultJson(const service::PlayerResult& result);
Json ResultJson(const service::StartStageResult& result);
Json ResultJson(const service::FinishStageResult& result);
Json ResultJson(const service::FinishRewardVideoResult& result);
Json ResultJson(const service::CurrencyResult& result);
Json ResultJson(const service::StarChestResult& result);
Json ResultJson(const service::ItemResult& result);
Json ResultJson(const service::AuthListResult& result);
Json ResultJson(const service::ItemListResult& result);
Json ResultJson(const service::CurrencyListResult& result);
Json ResultJson(const service::StaminaListResult& result);
Json ResultJson(const service::FormationListResult& result);
Json ResultJson(const service::UnlockItemListResult& result);
Json ResultJson(const service::ClearStageListResult& result);
Json ResultJson(const service::LootBoxPityListResult& result);
Json ResultJson(const service::AvailableLootBoxListResult& result);
Json ResultJson(const service::AvailableIapPackageListResult& result);
Json ResultJson(const service::FriendListResult& result);
Json ResultJson(const service::QuestListResult& result);

}  // namespace vantorra::cli
