// Unlocked item kinds: cloning and lookup.
#include "player/PlayerUnlockItem.h"

#include "data/BaseItem.h"

namespace vantorra::player {

// Lists the stored fields of an unlock record once and builds copying on that list. Lookups join
// player id and item id into the table key. The forms without a player id hand the current
// player's id to the fuller forms, so both read the same table in the same way.
std::span<const RecordField<IPlayerUnlockItem>> PlayerUnlockItem::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerUnlockItem> fields[] = {
        MakeField<&IPlayerUnlockItem::Id, &IPlayerUnlockItem::SetId>("id"),
        MakeField<&IPlayerUnlockItem::PlayerId, &IPlayerUnlockItem::SetPlayerId>("playerId"),
        MakeField<&IPlayerUnlockItem::DataId, &IPlayerUnlockItem::SetDataId>("dataId"),
        MakeField<&IPlayerUnlockItem::Amount, &IPlayerUnlockItem::SetAmount>("amount"),
    };
    return fields;
}

void PlayerUnlockItem::CloneTo(const IPlayerUnlockItem& from, IPlayerUnlockItem& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerUnlockItem> PlayerUnlockItem::Clone() const {
    auto copy = std::make_shared<PlayerUnlockItem>();
    // Copying the id field changes nothing, since SetId ignores its value; the copy's Id() follows
    // from the playerId and dataId copied after it.
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerUnlockItem::TryGetData(const std::string& playerId, const std::string& dataId,
                                  std::shared_ptr<PlayerUnlockItem>& out) {
    return TryGetById(CompositeId(playerId, dataId), out);
}

bool PlayerUnlockItem::TryGetData(const std::string& dataId,
                                  std::shared_ptr<PlayerUnlockItem>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, out);
}

bool PlayerUnlockItem::IsUnlock(const std::string& playerId, const data::BaseItem& item) {
    // The record's presence alone decides, so one with amount 0 still counts as unlocked.
    return DataMap().Contains(CompositeId(playerId, item.Id()));
}

bool PlayerUnlockItem::IsUnlock(const data::BaseItem& item) {
    return IsUnlock(detail::CurrentPlayerIdSlot(), item);
}

}  // namespace vantorra::player
