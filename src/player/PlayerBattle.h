// A battle session the service opened for a stage run, with its outcome, and their table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::player {

class PlayerBattle final : public BasePlayerData,
                           public IPlayerBattle,
                           public PlayerTable<PlayerBattle> {
public:
    // Values of BattleResult.
    static constexpr uint32_t kBattleResultNone = 0;
    // These numbers are what BattleResult stores, so renumbering them would change the meaning of
    // records already saved.
    static constexpr uint32_t kBattleResultLose = 1;
    static constexpr uint32_t kBattleResultWin = 2;

    const std::string& Id() const override { return id_; }
    void SetId(const std::string& value) override { id_ = value; }
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The stage id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    const std::string& Session() const override { return session_; }
    void SetSession(const std::string& value) override { session_ = value; }
    uint32_t BattleResult() const override { return battleResult_; }
    void SetBattleResult(uint32_t value) override { battleResult_ = value; }
    int Rating() const override { return rating_; }
    void SetRating(int value) override { rating_ = value; }
    // The turns the battle reported it took before its finish; 0 when it reported none.
    int Turns() const override { return turns_; }
    void SetTurns(int value) override { turns_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerBattle>> Fields();
    static void CloneTo(const IPlayerBattle& from, IPlayerBattle& to);
    std::shared_ptr<PlayerBattle> Clone() const;

private:
    std::string id_;
    std::string playerId_;
    std::string dataId_;
    std::string session_;
    uint32_t battleResult_ = kBattleResultNone;
    int rating_ = 0;
    int turns_ = 0;
};

}  // namespace vantorra::player
