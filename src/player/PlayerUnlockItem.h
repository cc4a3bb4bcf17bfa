// An item kind the player has ever obtained (the collection book), and their table.
#pragma once

#include <memory>
#include <string>

#include "player/BasePlayerData.h"
#include "player/PlayerInterfaces.h"
#include "player/RecordFields.h"
#include "player/PlayerTable.h"

namespace vantorra::data {
// Holds one player's record for one item kind and, through PlayerTable, the table of such records.
// The id is computed from player id and item id, so both have to be set before SetData files the
// record. Copying runs over the Fields() list, while TryGetData and IsUnlock search by the same
// computed id.
class BaseItem;
}

namespace vantorra::player {

class PlayerUnlockItem final : public BasePlayerData,
                               public IPlayerUnlockItem,
                               public PlayerTable<PlayerUnlockItem> {
public:
    std::string Id() const override { return CompositeId(playerId_, dataId_); }
    // The id has no storage of its own; this setter lets the field list treat it like the other
    // fields.
    void SetId(const std::string&) override {}
    const std::string& PlayerId() const override { return playerId_; }
    // Changing this on a record already in the table does not move it: the key was taken at
    // SetData.
    void SetPlayerId(const std::string& value) override { playerId_ = value; }
    // The item id.
    const std::string& DataId() const override { return dataId_; }
    void SetDataId(const std::string& value) override { dataId_ = value; }
    // Kept by the service.
    int Amount() const override { return amount_; }
    void SetAmount(int value) override { amount_ = value; }

    // Every field of the kind, in stored order (RecordFields.h).
    static std::span<const RecordField<IPlayerUnlockItem>> Fields();
    static void CloneTo(const IPlayerUnlockItem& from, IPlayerUnlockItem& to);
    std::shared_ptr<PlayerUnlockItem> Clone() const;

    // On a miss, out becomes nullptr and the answer is false.
    static bool TryGetData(const std::string& playerId, const std::string& dataId,
                           std::shared_ptr<PlayerUnlockItem>& out);
    static bool TryGetData(const std::string& dataId, std::shared_ptr<PlayerUnlockItem>& out);

    static bool IsUnlock(const std::string& playerId, const data::BaseItem& item);
    static bool IsUnlock(const data::BaseItem& item);

private:
    std::string playerId_;
    std::string dataId_;
    int amount_ = 0;
};

}  // namespace vantorra::player
