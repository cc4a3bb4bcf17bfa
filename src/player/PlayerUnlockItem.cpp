// Unlocked item kinds: cloning and lookup.
#include "player/PlayerUnlockItem.h"

#include "data/BaseItem.h"

namespace vantorra::player {

void PlayerUnlockItem::CloneTo(const IPlayerUnlockItem& from, IPlayerUnlockItem& to) {
    to.SetId(from.Id());
    to.SetPlayerId(from.PlayerId());
    to.SetDataId(from.DataId());
    to.SetAmount(from.Amount());
}

std::shared_ptr<PlayerUnlockItem> PlayerUnlockItem::Clone() const {
    auto copy = std::make_shared<PlayerUnlockItem>();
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
    return DataMap().Contains(CompositeId(playerId, item.Id()));
}

bool PlayerUnlockItem::IsUnlock(const data::BaseItem& item) {
    return IsUnlock(detail::CurrentPlayerIdSlot(), item);
}

}  // namespace vantorra::player
