// A player's count of draws toward a loot box's guarantee: fields, cloning, what the shop shows.
#include "player/PlayerLootBoxPity.h"

#include <algorithm>

#include "data/LootBox.h"

namespace vantorra::player {

std::span<const RecordField<IPlayerLootBoxPity>> PlayerLootBoxPity::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerLootBoxPity> fields[] = {
        MakeField<&IPlayerLootBoxPity::Id, &IPlayerLootBoxPity::SetId>("id"),
        MakeField<&IPlayerLootBoxPity::PlayerId, &IPlayerLootBoxPity::SetPlayerId>("playerId"),
        MakeField<&IPlayerLootBoxPity::DataId, &IPlayerLootBoxPity::SetDataId>("dataId"),
        MakeField<&IPlayerLootBoxPity::DrawsWithout, &IPlayerLootBoxPity::SetDrawsWithout>(
            "drawsWithout"),
    };
    return fields;
}

void PlayerLootBoxPity::CloneTo(const IPlayerLootBoxPity& from, IPlayerLootBoxPity& to) {
    CopyFields(Fields(), from, to);
}

std::shared_ptr<PlayerLootBoxPity> PlayerLootBoxPity::Clone() const {
    auto copy = std::make_shared<PlayerLootBoxPity>();
    CloneTo(*this, *copy);
    return copy;
}

int PlayerLootBoxPity::DrawsWithoutOf(const std::string& lootBoxId) {
    std::shared_ptr<PlayerLootBoxPity> kept;
    if (!TryGetById(CompositeId(detail::CurrentPlayerIdSlot(), lootBoxId), kept) || !kept) return 0;
    return std::max(kept->DrawsWithout(), 0);
}

int PlayerLootBoxPity::DrawsLeft(const data::LootBox& box) {
    if (!box.guarantee.Active()) return 0;
    // A count from a time the box promised sooner still means the very next draw is forced.
    return std::max(box.guarantee.within - DrawsWithoutOf(box.Id()), 1);
}

}  // namespace vantorra::player
