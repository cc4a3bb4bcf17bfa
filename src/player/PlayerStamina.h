// A player's stamina of one kind, the rule by which it comes back with time, and their table with
// the current player's stage stamina.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
struct Stamina;
enum class StaminaUnit : int16_t;
}  // namespace vantorra::data

namespace vantorra::player {

class PlayerStamina final : public BasePlayerData,
                            public IPlayerStamina,
                            public PlayerTable<PlayerStamina> {
public:
    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The stamina id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    int Amount() const override { return amount_; }
    void SetAmount(int value) override { amount_ = value; }
    // The moment (service milliseconds) from which the next point is counted.
    int64_t RecoveredTime() const override { return recoveredTime_; }
    void SetRecoveredTime(int64_t value) override { recoveredTime_ = value; }
    // Both at once; answers this record.
    PlayerStamina& SetAmount(int amount, int64_t recoveredTime);
    // Kept for the views that show a countdown; nothing counts it.
    int64_t RecoveryingTime() const { return 0; }

    // The definition of DataId, or nullptr.
    const data::Stamina* StaminaData() const;

    // The most stamina a player of playerLevel may hold: the definition's table against the
    // database's playerMaxLevel.
    static int MaxAmount(const data::Stamina& stamina, int playerLevel);
    // Length of one recovery unit in milliseconds (1 for a value outside the enumeration).
    static int64_t UnitMilliseconds(data::StaminaUnit unit);

    // Worked example: Minutes with recoverDuration 5, amount 3 of 10, recoveredTime t. At
    // t + 14 min 59 s, 14 whole minutes have passed, 14 / 5 = 2 points: amount 5 and
    // recoveredTime = now, so the 4 min 59 s beyond the second point are dropped and the next
    // point needs a full 5 minutes from now. At or above maxAmount nothing recovers and the time
    // stays. A recoverDuration below 1 is authored nonsense (it would divide by zero); it counts
    // as 1 unit per point. Answers whether the record changed.
    bool Recover(const data::Stamina& stamina, int maxAmount, int64_t now);
    // The client's form: this record's definition, the level of its player in the Player table
    // (level 1 when the player is not there), and now. False without a definition.
    bool Recover(int64_t now);

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerStamina>> Fields();
    static void CloneTo(const IPlayerStamina& from, IPlayerStamina& to);
    std::shared_ptr<PlayerStamina> Clone() const;

    static bool TryGetData(const std::string& playerId, const std::string& dataId,
                           std::shared_ptr<PlayerStamina>& out);
    static bool TryGetData(const std::string& dataId, std::shared_ptr<PlayerStamina>& out);

    // The current player's record of the database's stage stamina, or nullptr.
    static std::shared_ptr<PlayerStamina> StageStamina();
    static bool HaveEnoughStageStamina(int amount);

private:
    std::string playerId_;
    std::string dataId_;
    int amount_ = 0;
    int64_t recoveredTime_ = 0;
};

}  // namespace vantorra::player
