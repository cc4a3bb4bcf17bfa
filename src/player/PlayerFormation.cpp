// Formation slots: definitions, lookup and whether an item sits in any slot.
#include "player/PlayerFormation.h"

#include "data/GameDatabase.h"

namespace vantorra::player {

const data::Formation* PlayerFormation::FormationData() const {
    const data::GameDatabase* db = GameDatabase();
    if (db == nullptr || dataId_.empty()) return nullptr;
    return db->Formations().Get(dataId_);
}

void PlayerFormation::CloneTo(const IPlayerFormation& from, IPlayerFormation& to) {
    to.SetId(from.Id());
    to.SetPlayerId(from.PlayerId());
    to.SetDataId(from.DataId());
    to.SetPosition(from.Position());
    to.SetItemId(from.ItemId());
}

std::shared_ptr<PlayerFormation> PlayerFormation::Clone() const {
    auto copy = std::make_shared<PlayerFormation>();
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerFormation::TryGetData(const std::string& playerId, const std::string& dataId,
                                 int position, std::shared_ptr<PlayerFormation>& out) {
    return TryGetById(CompositeId(playerId, dataId, position), out);
}

bool PlayerFormation::TryGetData(const std::string& dataId, int position,
                                 std::shared_ptr<PlayerFormation>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, position, out);
}

bool PlayerFormation::ContainsDataWithItemId(const std::string& itemId) {
    if (itemId.empty()) return false;
    for (const auto& [id, slot] : DataMap()) {
        if (slot->ItemId() == itemId) return true;
    }
    return false;
}

}  // namespace vantorra::player
