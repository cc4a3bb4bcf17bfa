// Formation slots: definitions, lookup and whether an item sits in any slot.
#include "player/PlayerFormation.h"

#include "data/GameDatabase.h"

namespace vantorra::player {

// Resolves formation slots: from a record to its formation definition, from player, formation and
// position to a record, and from an item to whether a slot holds it. The first two are lookups by
// key, while the item question scans the table. Copying goes through the field list, as for the
// other record kinds.
const data::Formation* PlayerFormation::FormationData() const {
    const data::GameDatabase* db = GameDatabase();
    if (db == nullptr || dataId_.empty()) return nullptr;
    return db->Formations().Get(dataId_);
}

std::span<const RecordField<IPlayerFormation>> PlayerFormation::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerFormation> fields[] = {
        MakeField<&IPlayerFormation::Id, &IPlayerFormation::SetId>("id"),
        MakeField<&IPlayerFormation::PlayerId, &IPlayerFormation::SetPlayerId>("playerId"),
        MakeField<&IPlayerFormation::DataId, &IPlayerFormation::SetDataId>("dataId"),
        MakeField<&IPlayerFormation::Position, &IPlayerFormation::SetPosition>("position"),
        MakeField<&IPlayerFormation::ItemId, &IPlayerFormation::SetItemId>("itemId"),
    };
    return fields;
}

void PlayerFormation::CloneTo(const IPlayerFormation& from, IPlayerFormation& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerFormation> PlayerFormation::Clone() const {
    auto copy = std::make_shared<PlayerFormation>();
    CloneTo(*this, *copy);
    return copy;
}

// The position is part of the key and its range is not checked; a position without a record simply
// gives false.
bool PlayerFormation::TryGetData(const std::string& playerId, const std::string& dataId,
                                 int position, std::shared_ptr<PlayerFormation>& out) {
    return TryGetById(CompositeId(playerId, dataId, position), out);
}

bool PlayerFormation::TryGetData(const std::string& dataId, int position,
                                 std::shared_ptr<PlayerFormation>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, position, out);
}

// Walks the table because records are keyed by slot, not by item, so the cost grows with the
// number of slots and a caller testing many items repeats the walk.
bool PlayerFormation::ContainsDataWithItemId(const std::string& itemId) {
    if (itemId.empty()) return false;
    for (const auto& [id, slot] : DataMap()) {
        // The first match settles it. The record is used directly, which relies on the table
        // holding no null entries.
        if (slot->ItemId() == itemId) return true;
    }
    return false;
}

}  // namespace vantorra::player
