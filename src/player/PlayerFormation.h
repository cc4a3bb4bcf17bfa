// One slot of one formation of a player and the character in it, and their table.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
struct Formation;
}

namespace vantorra::player {

class PlayerFormation final : public BasePlayerData,
                              public IPlayerFormation,
                              public PlayerTable<PlayerFormation> {
public:
    // Player, formation and position, e.g. "p_STAGE_FORMATION_A_10" for slot 10.
    std::string Id() const override { return CompositeId(playerId_, dataId_, position_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The formation id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    // Slot index from 0.
    int Position() const override { return position_; }
    void SetPosition(int value) override { position_ = value; }
    // The PlayerItem id in the slot; empty for an empty slot.
    const std::string& ItemId() const override { return itemId_; }
    void SetItemId(const std::string& value) override { itemId_ = value; }

    // The definition of DataId, or nullptr.
    const data::Formation* FormationData() const;

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerFormation>> Fields();
    static void CloneTo(const IPlayerFormation& from, IPlayerFormation& to);
    std::shared_ptr<PlayerFormation> Clone() const;

    static bool TryGetData(const std::string& playerId, const std::string& dataId, int position,
                           std::shared_ptr<PlayerFormation>& out);
    static bool TryGetData(const std::string& dataId, int position,
                           std::shared_ptr<PlayerFormation>& out);

    // Whether any slot of any player and formation holds the item. An empty id names no item, so
    // the empty slots do not make it true.
    static bool ContainsDataWithItemId(const std::string& itemId);

private:
    std::string playerId_;
    std::string dataId_;
    int position_ = 0;
    std::string itemId_;
};

}  // namespace vantorra::player
