// Records and results as JSON for the service console.
#include "cli/ServiceJson.h"

#include "data/CalculationAttributes.h"
#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerQuest.h"
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::cli {

namespace {

// Null entries are skipped, so the array can be shorter than the list: three entries with an empty
// middle one give two objects, and a position in the JSON need not match a position in the source.
// The overload of RecordJson is chosen by the element type. An empty list gives [], not null.
template <class List>
Json ListJson(const List& records) {
    Json list = Json::array();
    for (const auto& record : records) {
        if (record) list.push_back(RecordJson(*record));
    }
    return list;
}

// The start of the result bodies. The "error" key appears only when there is an error text, so a
// reader tests for the key itself. Starting from Json::object() matters because a default Json is
// null: a success with nothing to tell must still be {}.
Json Base(const service::GameServiceResult& result) {
    Json body = Json::object();
    if (!result.error.empty()) body["error"] = result.error;
    return body;
}

// A list of name and value pairs becomes an object, and the ordered Json type keeps the pairs in
// the order written here.
Json AttributesJson(const data::CalculationAttributes& a) {
    return Json{{"hp", a.hp},       {"pAtk", a.pAtk}, {"pDef", a.pDef},
                {"mAtk", a.mAtk},   {"mDef", a.mDef}, {"spd", a.spd},
                {"eva", a.eva},     {"acc", a.acc},   {"critChance", a.critChance},
                {"critDamageRate", a.critDamageRate}, {"blockChance", a.blockChance},
                {"blockDamageRate", a.blockDamageRate}};
}

// A record's console fields in list order; the ones kept from the console (the password hash)
// are not in it.
template <class I>
Json FieldsJson(std::span<const player::RecordField<I>> fields, const std::type_identity_t<I>& record) {
    // The template type is deduced from the field list alone, since type_identity_t keeps the
    // record out of deduction. The record must therefore match or convert to the type that the
    // list describes.
    Json body = Json::object();
    for (const auto& field : fields) {
        if (!field.IsIn(player::kInConsole)) continue;
        // The value is a local variant, so the text can be moved out of it below without touching
        // the record.
        auto value = field.get(record);
        if (auto* text = std::get_if<std::string>(&value)) {
            body[field.name] = std::move(*text);
        } else if (field.kind == player::FieldKind::Bool) {
            // Booleans arrive as integers, so without this case a flag would print as 0 or 1. A
            // stored 1 becomes true here, and 0 becomes false.
            body[field.name] = std::get<int64_t>(value) != 0;
        } else {
            body[field.name] = std::get<int64_t>(value);
        }
    }
    return body;
}

}  // namespace

// These overloads differ only in the field table they pass on. A field added to a record's table
// with the console flag shows up in the JSON without a change here.
Json RecordJson(const player::Player& r) { return FieldsJson(player::Player::Fields(), r); }
Json RecordJson(const player::PlayerAuth& r) { return FieldsJson(player::PlayerAuth::Fields(), r); }
Json RecordJson(const player::PlayerItem& r) { return FieldsJson(player::PlayerItem::Fields(), r); }
Json RecordJson(const player::PlayerCurrency& r) { return FieldsJson(player::PlayerCurrency::Fields(), r); }
Json RecordJson(const player::PlayerStamina& r) { return FieldsJson(player::PlayerStamina::Fields(), r); }
Json RecordJson(const player::PlayerFormation& r) { return FieldsJson(player::PlayerFormation::Fields(), r); }
Json RecordJson(const player::PlayerUnlockItem& r) { return FieldsJson(player::PlayerUnlockItem::Fields(), r); }
Json RecordJson(const player::PlayerQuest& r) { return FieldsJson(player::PlayerQuest::Fields(), r); }
Json RecordJson(const player::PlayerClearStage& r) { return FieldsJson(player::PlayerClearStage::Fields(), r); }
Json RecordJson(const player::PlayerLootBoxPity& r) {
    return FieldsJson(player::PlayerLootBoxPity::Fields(), r);
}

// The stored fields go in first and the computed ones follow. Assigning by name replaces a value
// already there, so a derived name equal to a stored one would overwrite it in place.
Json DerivedJson(const player::Player& r) {
    Json body = RecordJson(r);
    body["level"] = r.Level();
    body["collectExp"] = r.CollectExp();
    body["nextExp"] = r.NextExp();
    return body;
}

Json DerivedJson(const player::PlayerItem& r) {
    Json body = RecordJson(r);
    body["level"] = r.Level();
    body["collectExp"] = r.CollectExp();
    body["nextExp"] = r.NextExp();
    body["maxLevel"] = r.MaxLevel();
    body["sellPrice"] = r.SellPrice();
    body["levelUpPrice"] = r.LevelUpPrice();
    body["rewardExp"] = r.RewardExp();
    const auto attributes = r.Attributes();
    // The key is written even when the item has no attributes; its value is then null.
    body["attributes"] = attributes ? AttributesJson(*attributes) : Json(nullptr);
    return body;
}

// With no fields of its own, this result is either {} or an object holding just the error.
Json ResultJson(const service::GameServiceResult& result) { return Base(result); }

Json ResultJson(const service::PlayerResult& result) {
    Json body = Base(result);
    // The "player" key is present on failure too, as null when the result carries no player.
    body["player"] = result.player ? RecordJson(*result.player) : Json(nullptr);
    return body;
}

Json ResultJson(const service::StartStageResult& result) {
    Json body = Base(result);
    body["stamina"] = result.stamina ? RecordJson(*result.stamina) : Json(nullptr);
    body["session"] = result.session;
    return body;
}

namespace {

// Amounts are held by value, so no null check is needed as in ListJson. Order is kept, and two
// amounts of the same currency stay two entries instead of being summed.
Json AmountsJson(const std::vector<data::CurrencyAmount>& amounts) {
    Json list = Json::array();
    for (const data::CurrencyAmount& amount : amounts) {
        list.push_back({{"currency", amount.currency}, {"amount", amount.amount}});
    }
    return list;
}

}  // namespace

Json ResultJson(const service::FinishStageResult& result) {
    // The cast selects the PlayerResult overload, which writes the error and the player first.
    // Without it the call would resolve to this same function and recurse without end.
    Json body = ResultJson(static_cast<const service::PlayerResult&>(result));
    body["rating"] = result.rating;
    body["rewardPlayerExp"] = result.rewardPlayerExp;
    body["rewardCharacterExp"] = result.rewardCharacterExp;
    body["rewardSoftCurrency"] = result.rewardSoftCurrency;
    body["rewardItems"] = ListJson(result.rewardItems);
    body["updateCurrencies"] = ListJson(result.updateCurrencies);
    body["createItems"] = ListJson(result.createItems);
    body["updateItems"] = ListJson(result.updateItems);
    body["deleteItemIds"] = result.deleteItemIds;
    body["clearStage"] = result.clearStage ? RecordJson(*result.clearStage) : Json(nullptr);
    body["starGoalsMet"] = result.starGoalsMet;
    body["starGoalsNew"] = result.starGoalsNew;
    body["firstClear"] = result.firstClear;
    body["rewardStarCurrencies"] = AmountsJson(result.rewardStarCurrencies);
    return body;
}

Json ResultJson(const service::FinishRewardVideoResult& result) {
    // The cast again picks the base overload and prevents endless recursion.
    Json body = ResultJson(static_cast<const service::PlayerResult&>(result));
    body["rewardHardCurrency"] = result.rewardHardCurrency;
    body["updateCurrencies"] = ListJson(result.updateCurrencies);
    return body;
}

Json ResultJson(const service::StarChestResult& result) {
    // Same cast to the base overload, for the same reason as in the stage result.
    Json body = ResultJson(static_cast<const service::PlayerResult&>(result));
    body["rewardCurrencies"] = AmountsJson(result.rewardCurrencies);
    body["updateCurrencies"] = ListJson(result.updateCurrencies);
    return body;
}

Json ResultJson(const service::CurrencyResult& result) {
    Json body = Base(result);
    body["updateCurrencies"] = ListJson(result.updateCurrencies);
    return body;
}

// This body starts from Base and not from the PlayerResult overload, so it has no "player" key.
Json ResultJson(const service::ItemResult& result) {
    Json body = Base(result);
    body["updateCurrencies"] = ListJson(result.updateCurrencies);
    body["createItems"] = ListJson(result.createItems);
    body["updateItems"] = ListJson(result.updateItems);
    body["deleteItemIds"] = result.deleteItemIds;
    return body;
}

// Works for a result that converts to GameServiceResult and whose list holds nullable records with
// a RecordJson overload. The overloads below name their types and forward here.
template <class Result>
Json ListResultJson(const Result& result) {
    Json body = Base(result);
    body["list"] = ListJson(result.list);
    return body;
}

Json ResultJson(const service::AuthListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::ItemListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::CurrencyListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::StaminaListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::FormationListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::UnlockItemListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::ClearStageListResult& result) { return ListResultJson(result); }
Json ResultJson(const service::LootBoxPityListResult& result) {
    return ListResultJson(result);
}
Json ResultJson(const service::FriendListResult& result) { return ListResultJson(result); }

Json ResultJson(const service::QuestListResult& result) {
    // The list comes first; the login values follow it in the same object.
    Json body = ListResultJson(result);
    body["loginDay"] = result.loginDay;
    body["loginClaimable"] = result.loginClaimable;
    body["nextDayTurn"] = result.nextDayTurn;
    return body;
}

Json ResultJson(const service::AvailableLootBoxListResult& result) {
    Json body = Base(result);
    // The list is handed to the JSON library as it is, not through ListJson, because its entries
    // are not records to be dereferenced.
    body["list"] = result.list;
    return body;
}

Json ResultJson(const service::AvailableIapPackageListResult& result) {
    Json body = Base(result);
    body["list"] = result.list;
    return body;
}

}  // namespace vantorra::cli
