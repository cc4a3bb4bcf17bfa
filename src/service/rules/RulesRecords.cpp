// The record helpers every rule shares: identity, currencies, stamina and its recovery, granting
// items into stacks, unlocks, formation slots and stage clears.
#include <algorithm>
#include <climits>

#include "data/Attribute.h"
#include "data/BaseItem.h"
#include "data/GameDatabase.h"
#include "engine/Device.h"
#include "engine/Guid.h"
#include "service/rules/RulesGameService.h"

namespace vantorra::service {

using player::Player;
using player::PlayerItem;

namespace {

int64_t NowMilliseconds() { return engine::Device::NowTicks() / engine::kTicksPerMillisecond; }

// Gives the length of one recovery unit in milliseconds; an hour is 60 * 60 * 1000 = 3600000.
int64_t UnitMilliseconds(data::StaminaUnit unit) {
    switch (unit) {
        case data::StaminaUnit::Seconds: return 1000;
        case data::StaminaUnit::Minutes: return 60000;
        case data::StaminaUnit::Hours: return 3600000;
        case data::StaminaUnit::Days: return 86400000;
    }
    // Reached only by a value outside the enum. It must not be 0, since the stamina recovery
    // divides by this result.
    return 1;
}

}  // namespace

// Gives callers a reference they need not test: without content it throws instead of returning.
const data::GameDatabase& RulesDatabase() {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (database == nullptr) {
        throw std::runtime_error(
            "`Game Database` has not been set; load the content before calling the service");
    }
    return *database;
}

// Adds a grant to an int balance without wrapping. The grant is cut to INT_MAX before the
// addition, so even the largest 64-bit grant cannot overflow the sum. From 100, a grant of
// 3000000000 becomes 2147483647, and the sum of 2147483747 is then held to the int range. A grant
// of 0 or less leaves the balance alone, so this cannot be used to charge.
int AddGrant(int balance, int64_t grant) {
    if (grant <= 0) return balance;
    return data::SaturateToInt(static_cast<long long>(balance) + std::min<int64_t>(grant, INT_MAX));
}

// Returns null alike for an empty id, an unknown player and a token that does not verify, so
// callers cannot tell these apart. The player it returns holds the plain token in place of the
// stored value and must be saved through StorePlayer.
std::shared_ptr<Player> RulesGameService::GetPlayerByLoginToken(const std::string& playerId,
                                                                const std::string& loginToken) {
    if (playerId.empty()) return nullptr;
    auto player = Store().FindPlayer(playerId);
    if (!player) return nullptr;
    bool needsRehash = false;
    if (!Credentials::VerifyToken(player->LoginToken(), loginToken, needsRehash)) return nullptr;
    // Must come before the rehash below, because StorePlayer hashes whatever token the record
    // holds at that moment.
    player->SetLoginToken(loginToken);
    // A row from an earlier store kept the token itself; from now on it keeps its hash.
    if (needsRehash) StorePlayer(*player);
    return player;
}

// Expects the plain token in the record. A row taken straight from the store holds a hash already
// and would be hashed a second time. The hash goes into a copy, so the caller's player keeps the
// plain token.
void RulesGameService::StorePlayer(const Player& player) {
    Player row = player;
    row.SetLoginToken(player.LoginToken().empty() ? std::string() : Credentials::HashToken(player.LoginToken()));
    Store().UpdatePlayer(row);
}

// Replaces the stored hash, while the caller's record keeps the new plain token, which cannot be
// read back from the store later.
void RulesGameService::UpdatePlayerLoginToken(Player& player) {
    player.SetLoginToken(engine::NewGuid());
    StorePlayer(player);
}

// Creates the row on first use, so callers need no null check, but a mere look at a balance may
// write to the store.
std::shared_ptr<player::PlayerCurrency> RulesGameService::GetCurrency(const std::string& playerId,
                                                                      const std::string& dataId) {
    if (auto found = Store().FindCurrency(playerId, dataId)) return found;
    auto created = std::make_shared<player::PlayerCurrency>();
    created->SetPlayerId(playerId);
    created->SetDataId(dataId);
    Store().InsertCurrency(*created);
    return created;
}

void RulesGameService::GrantCurrencies(const std::string& playerId,
                                       const std::vector<data::CurrencyAmount>& amounts,
                                       Records<player::PlayerCurrency>& updateCurrencies) {
    for (const data::CurrencyAmount& grant : amounts) {
        if (grant.currency.empty() || grant.amount <= 0) continue;
        std::shared_ptr<player::PlayerCurrency> record;
        for (const auto& listed : updateCurrencies) {
            if (listed != nullptr && listed->DataId() == grant.currency) record = listed;
        }
        const bool listed = record != nullptr;
        if (!listed) record = GetCurrency(playerId, grant.currency);
        record->SetAmount(AddGrant(record->Amount(), grant.amount));
        Store().UpdateCurrency(*record);
        if (!listed) updateCurrencies.push_back(record);
    }
}

std::shared_ptr<player::PlayerStamina> RulesGameService::GetStamina(const std::string& playerId,
                                                                    const std::string& dataId) {
    if (auto found = Store().FindStamina(playerId, dataId)) return found;
    auto created = std::make_shared<player::PlayerStamina>();
    created->SetPlayerId(playerId);
    created->SetDataId(dataId);
    Store().InsertStamina(*created);
    return created;
}

void RulesGameService::UpdatePlayerStamina(const Player& player) {
    UpdatePlayerStamina(player, RulesDatabase().stageStamina);
}

// Credits the recovery that has come due since the stored time. With a unit of minutes and a
// duration of 5, an absence of 720000 ms is 12 units and gives 2 points; from 9 with a maximum of
// 10 the amount stops at 10.
void RulesGameService::UpdatePlayerStamina(const Player& player, const data::Stamina& staminaTable) {
    const data::GameDatabase& database = RulesDatabase();
    auto stamina = GetStamina(player.Id(), staminaTable.id);
    const int maxAmount = staminaTable.maxAmountTable.Calculate(player.Level(), database.playerMaxLevel);
    // An amount above the maximum is kept, not cut down. The recovery time is not moved while
    // stamina is full, which is why DecreasePlayerStamina restarts it.
    if (stamina->Amount() >= maxAmount) return;
    const int64_t now = NowMilliseconds();
    // A time after now (the clock was set back, or the file was edited) would hold recovery back
    // until that moment came round, perhaps forever: recovery counts from now instead.
    if (stamina->RecoveredTime() > now) {
        stamina->SetRecoveredTime(now);
        Store().UpdateStamina(*stamina);
        return;
    }
    // However long ago (as far back as the 64-bit range goes) is a long absence, never a
    // wrapped-round negative one.
    int64_t elapsed = 0;
    if (__builtin_sub_overflow(now, stamina->RecoveredTime(), &elapsed)) elapsed = INT64_MAX;
    // Whole units since the last recovery, held to 32 bits by saturating: wrapping around would
    // turn a long absence into no recovery at all.
    const int64_t units = std::min<int64_t>(elapsed / UnitMilliseconds(staminaTable.recoverUnit), INT_MAX);
    // A duration of 0 would divide by zero; it recovers one point per unit instead.
    const int duration = std::max(staminaTable.recoverDuration, 1);
    const int points = static_cast<int>(units) / duration;
    // Leaves without moving the recovery time, so waits too short for a point add up over repeated
    // calls.
    if (points < 1) return;
    // Added in 64 bits because points alone can be close to INT_MAX. The result fits int again
    // once limited by maxAmount.
    stamina->SetAmount(static_cast<int>(std::min<int64_t>(maxAmount, int64_t{stamina->Amount()} + points)));
    stamina->SetRecoveredTime(now);
    Store().UpdateStamina(*stamina);
}

bool RulesGameService::DecreasePlayerStamina(const Player& player, const data::Stamina& staminaTable,
                                             int decreaseAmount) {
    const data::GameDatabase& database = RulesDatabase();
    auto stamina = GetStamina(player.Id(), staminaTable.id);
    const int maxAmount = staminaTable.maxAmountTable.Calculate(player.Level(), database.playerMaxLevel);
    // Compares with the stored amount: recovery that is due but not yet credited does not count,
    // so a caller that wants it counted must run UpdatePlayerStamina first. On false, the amount
    // stays as it was.
    if (stamina->Amount() < decreaseAmount) return false;
    // Recovery counts from the moment the stamina first drops below full.
    if (stamina->Amount() == maxAmount && decreaseAmount > 0) stamina->SetRecoveredTime(NowMilliseconds());
    stamina->SetAmount(stamina->Amount() - decreaseAmount);
    // Must be stored before the next call, which loads the stamina again by id and would otherwise
    // work from the old amount.
    Store().UpdateStamina(*stamina);
    UpdatePlayerStamina(player, staminaTable);
    return true;
}

bool RulesGameService::AddItems(const std::string& playerId, const std::string& dataId, int amount,
                                Records<PlayerItem>& createItems, Records<PlayerItem>& updateItems) {
    createItems.clear();
    updateItems.clear();
    const data::BaseItem* item = nullptr;
    if (!RulesDatabase().Items().TryGet(dataId, item) || item == nullptr) return false;
    const bool neverGranted = variant_.excludeNeverGrantedItem && dataId == kNeverGrantedItemId;
    const int64_t limit = std::max(item->MaxStack(), 1);
    int64_t remaining = amount;
    if (remaining <= 0) return true;
    // Only stacks with room can take more; full ones are passed over. A definition that holds one
    // to a record (every hero and piece of equipment) never has a stack with room, as no rule
    // keeps a record of nothing: the look-up is skipped.
    const Records<PlayerItem> withRoom =
        limit > 1 ? Store().ListStacksWithRoom(playerId, dataId, static_cast<int>(limit))
                  : Records<PlayerItem>();
    for (const auto& stack : withRoom) {
        if (neverGranted) continue;
        const int64_t sum = int64_t{stack->Amount()} + remaining;
        stack->SetAmount(static_cast<int>(std::min(limit, sum)));
        updateItems.push_back(stack);
        if (sum <= limit) return true;
        remaining = sum - limit;
    }
    while (remaining > 0) {
        const int64_t chunk = std::min(limit, remaining);
        remaining -= chunk;
        if (neverGranted) continue;
        auto created = std::make_shared<PlayerItem>();
        created->SetPlayerId(playerId);
        created->SetDataId(dataId);
        created->SetAmount(static_cast<int>(chunk));
        createItems.push_back(std::move(created));
    }
    return true;
}

void RulesGameService::GrantItems(const std::string& playerId, const std::string& dataId,
                                  int amount, Records<PlayerItem>& createItems,
                                  Records<PlayerItem>& updateItems, UnlockedDefinitions* unlocked) {
    if (!AddItems(playerId, dataId, amount, createItems, updateItems)) return;
    for (const auto& created : createItems) {
        created->SetId(engine::NewTimeOrderedGuid());
        Store().InsertItem(*created);
    }
    // Once the definition is unlocked, the records made after the first find it so: one look-up
    // per definition, however many records or picks of the operation grant it.
    if (!createItems.empty() && (unlocked == nullptr || unlocked->insert(dataId).second)) {
        HelperUnlockItem(playerId, dataId);
    }
    for (const auto& updated : updateItems) Store().UpdateItem(*updated);
}

void RulesGameService::HelperUnlockItem(const std::string& playerId, const std::string& dataId) {
    if (Store().FindUnlockItem(playerId, dataId)) return;
    player::PlayerUnlockItem unlock;
    unlock.SetPlayerId(playerId);
    unlock.SetDataId(dataId);
    Store().InsertUnlockItem(unlock);
}

// Places a hero, moves one or swaps two. With A in position 1 and B in position 2, placing A in 2
// vacates 1, writes B there and then writes A to 2. An empty characterId skips the search and
// vacates the position. Only the named formation is searched, so a hero may stand in several
// formations.
void RulesGameService::HelperSetFormation(const std::string& playerId, const std::string& characterId,
                                          const std::string& formationName, int position) {
    std::shared_ptr<player::PlayerFormation> oldSlot;
    if (!characterId.empty()) {
        for (const auto& slot : Store().ListFormationSlots(playerId, formationName)) {
            if (slot->ItemId() == characterId) oldSlot = slot;
        }
        if (oldSlot) {
            // Vacated first, so that a move into a position with no record yet leaves no second
            // copy of the hero behind.
            oldSlot->SetItemId("");
            Store().UpdateFormationItem(*oldSlot);
        }
    }
    // Read after the old slot was vacated. When the hero already stands in this position there is
    // no swap, and the write below puts the hero back.
    if (auto slot = Store().FindFormationSlot(playerId, formationName, position)) {
        // A swap: whoever stood here takes the character's old place.
        if (oldSlot && oldSlot->Position() != position) {
            oldSlot->SetItemId(slot->ItemId());
            Store().UpdateFormationItem(*oldSlot);
        }
        slot->SetItemId(characterId);
        Store().UpdateFormationItem(*slot);
        return;
    }
    player::PlayerFormation slot;
    slot.SetPlayerId(playerId);
    slot.SetDataId(formationName);
    slot.SetPosition(position);
    slot.SetItemId(characterId);
    Store().InsertFormation(slot);
}

std::shared_ptr<player::PlayerClearStage> RulesGameService::HelperClearStage(const std::string& playerId,
                                                                             const std::string& dataId,
                                                                             int grade) {
    if (auto clear = Store().FindClearStage(playerId, dataId)) {
        // The best rating only rises: an equal or lower grade writes nothing and returns the
        // record as stored.
        if (grade > clear->BestRating()) {
            clear->SetBestRating(grade);
            Store().UpdateClearStage(*clear);
        }
        return clear;
    }
    auto clear = std::make_shared<player::PlayerClearStage>();
    clear->SetPlayerId(playerId);
    clear->SetDataId(dataId);
    clear->SetBestRating(grade);
    Store().InsertClearStage(*clear);
    return clear;
}

}  // namespace vantorra::service
