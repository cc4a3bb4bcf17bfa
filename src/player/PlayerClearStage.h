// A stage the player has cleared, with the best rating; the table of them decides which stages
// are open to play.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
class BaseStage;
}

namespace vantorra::player {

class PlayerClearStage final : public BasePlayerData,
                               public IPlayerClearStage,
                               public PlayerTable<PlayerClearStage> {
public:
    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The stage id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    int BestRating() const override { return bestRating_; }
    void SetBestRating(int value) override { bestRating_ = value; }
    // The stage's star goals met so far, bit i for goal i; a goal once met stays met.
    int StarGoals() const override { return starGoals_; }
    void SetStarGoals(int value) override { starGoals_ = value; }
    // How many goals the bits hold.
    int StarCount() const;

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerClearStage>> Fields();
    static void CloneTo(const IPlayerClearStage& from, IPlayerClearStage& to);
    std::shared_ptr<PlayerClearStage> Clone() const;

    static bool TryGetData(const std::string& playerId, const std::string& dataId,
                           std::shared_ptr<PlayerClearStage>& out);
    static bool TryGetData(const std::string& dataId, std::shared_ptr<PlayerClearStage>& out);

    // A stage is open when the database opens it from the start, or when a stage the player has
    // cleared lists it among the stages it unlocks. False without a database.
    static bool IsUnlock(const std::string& playerId, const data::BaseStage& stage);
    static bool IsUnlock(const data::BaseStage& stage);

private:
    std::string playerId_;
    std::string dataId_;
    int bestRating_ = 0;
    int starGoals_ = 0;
};

}  // namespace vantorra::player
