// How many draws in a row a player has made from a loot box without its guaranteed tier; the
// service keeps one per player and box (the draw itself is LootBox::Draw), the shop reads it to
// say how soon the tier must come.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerTable.h"
#include "player/RecordFields.h"

namespace vantorra::data {
class LootBox;
}

namespace vantorra::player {

class IPlayerLootBoxPity {
public:
    virtual ~IPlayerLootBoxPity() = default;
    virtual std::string Id() const = 0;
    virtual void SetId(const std::string& value) = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual void SetPlayerId(const std::string& value) = 0;
    virtual const std::string& DataId() const = 0;
    virtual void SetDataId(const std::string& value) = 0;
    virtual int DrawsWithout() const = 0;
    virtual void SetDrawsWithout(int value) = 0;
};

class PlayerLootBoxPity final : public BasePlayerData,
                                public IPlayerLootBoxPity,
                                public PlayerTable<PlayerLootBoxPity> {
public:
    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The loot box id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    int DrawsWithout() const override { return drawsWithout_; }
    void SetDrawsWithout(int value) override { drawsWithout_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerLootBoxPity>> Fields();
    static void CloneTo(const IPlayerLootBoxPity& from, IPlayerLootBoxPity& to);
    std::shared_ptr<PlayerLootBoxPity> Clone() const;

    // The current player's draws without the guaranteed tier of that box; 0 when none is kept.
    static int DrawsWithoutOf(const std::string& lootBoxId);
    // How many more draws at most until the box's guaranteed tier comes (1 = the next one), for
    // the current player; 0 for a box without a guarantee.
    static int DrawsLeft(const data::LootBox& box);

private:
    std::string playerId_;
    std::string dataId_;
    int drawsWithout_ = 0;
};

}  // namespace vantorra::player
