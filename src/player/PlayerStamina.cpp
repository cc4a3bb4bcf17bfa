// Stamina records: definitions, the recovery rule, lookup and the current stage stamina.
#include "player/PlayerStamina.h"

#include <algorithm>

#include "data/Currency.h"
#include "data/GameDatabase.h"
#include "player/Player.h"

namespace vantorra::player {

PlayerStamina& PlayerStamina::SetAmount(int amount, int64_t recoveredTime) {
    amount_ = amount;
    recoveredTime_ = recoveredTime;
    return *this;
}

const data::Stamina* PlayerStamina::StaminaData() const {
    const data::GameDatabase* db = GameDatabase();
    if (db == nullptr || dataId_.empty()) return nullptr;
    return db->Staminas().Get(dataId_);
}

int PlayerStamina::MaxAmount(const data::Stamina& stamina, int playerLevel) {
    const data::GameDatabase* db = GameDatabase();
    return stamina.maxAmountTable.Calculate(playerLevel, db != nullptr ? db->playerMaxLevel : 1);
}

int64_t PlayerStamina::UnitMilliseconds(data::StaminaUnit unit) {
    switch (unit) {
        case data::StaminaUnit::Seconds: return 1'000;
        case data::StaminaUnit::Minutes: return 60'000;
        case data::StaminaUnit::Hours: return 3'600'000;
        case data::StaminaUnit::Days: return 86'400'000;
    }
    return 1;
}

bool PlayerStamina::Recover(const data::Stamina& stamina, int maxAmount, int64_t now) {
    if (amount_ >= maxAmount) return false;
    const int64_t duration = std::max(stamina.recoverDuration, 1);
    // A clock that went back gives a negative interval and so no points; recoveredTime then
    // waits for the clock to pass it again rather than jumping back.
    const int64_t points = (now - recoveredTime_) / UnitMilliseconds(stamina.recoverUnit) / duration;
    if (points <= 0) return false;
    // A long absence (or a record never stamped, recoveredTime 0) gives far more points than an
    // int holds: cap in 64 bits.
    amount_ = static_cast<int>(std::min<int64_t>(maxAmount, int64_t{amount_} + points));
    recoveredTime_ = now;
    return true;
}

bool PlayerStamina::Recover(int64_t now) {
    const data::Stamina* stamina = StaminaData();
    if (stamina == nullptr) return false;
    const std::shared_ptr<Player> player = Player::DataMap().Find(playerId_);
    const int level = player != nullptr ? player->Level() : 1;
    return Recover(*stamina, MaxAmount(*stamina, level), now);
}

std::span<const RecordField<IPlayerStamina>> PlayerStamina::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerStamina> fields[] = {
        MakeField<&IPlayerStamina::Id, &IPlayerStamina::SetId>("id"),
        MakeField<&IPlayerStamina::PlayerId, &IPlayerStamina::SetPlayerId>("playerId"),
        MakeField<&IPlayerStamina::DataId, &IPlayerStamina::SetDataId>("dataId"),
        MakeField<&IPlayerStamina::Amount, &IPlayerStamina::SetAmount>("amount"),
        MakeField<&IPlayerStamina::RecoveredTime, &IPlayerStamina::SetRecoveredTime>("recoveredTime"),
    };
    return fields;
}

void PlayerStamina::CloneTo(const IPlayerStamina& from, IPlayerStamina& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerStamina> PlayerStamina::Clone() const {
    auto copy = std::make_shared<PlayerStamina>();
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerStamina::TryGetData(const std::string& playerId, const std::string& dataId,
                               std::shared_ptr<PlayerStamina>& out) {
    return TryGetById(CompositeId(playerId, dataId), out);
}

bool PlayerStamina::TryGetData(const std::string& dataId, std::shared_ptr<PlayerStamina>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, out);
}

std::shared_ptr<PlayerStamina> PlayerStamina::StageStamina() {
    const data::GameDatabase* db = GameDatabase();
    std::shared_ptr<PlayerStamina> record;
    if (db != nullptr) TryGetData(db->stageStamina.id, record);
    return record;
}

bool PlayerStamina::HaveEnoughStageStamina(int amount) {
    const auto record = StageStamina();
    return record != nullptr && record->Amount() >= amount;
}

}  // namespace vantorra::player
