// Cleared stages: cloning, lookup and the stage unlock rule.
#include "player/PlayerClearStage.h"

#include "data/BaseStage.h"
#include "data/GameDatabase.h"

namespace vantorra::player {

namespace {

bool ListsStage(const std::vector<const data::BaseStage*>& stages, const std::string& id) {
    for (const data::BaseStage* listed : stages) {
        if (listed != nullptr && listed->Id() == id) return true;
    }
    return false;
}

}  // namespace

std::span<const RecordField<IPlayerClearStage>> PlayerClearStage::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerClearStage> fields[] = {
        MakeField<&IPlayerClearStage::Id, &IPlayerClearStage::SetId>("id"),
        MakeField<&IPlayerClearStage::PlayerId, &IPlayerClearStage::SetPlayerId>("playerId"),
        MakeField<&IPlayerClearStage::DataId, &IPlayerClearStage::SetDataId>("dataId"),
        MakeField<&IPlayerClearStage::BestRating, &IPlayerClearStage::SetBestRating>("bestRating"),
        MakeField<&IPlayerClearStage::StarGoals, &IPlayerClearStage::SetStarGoals>("starGoals"),
    };
    return fields;
}

int PlayerClearStage::StarCount() const {
    int count = 0;
    for (int bit = 0; bit < 31; ++bit) count += (starGoals_ >> bit) & 1;
    return count;
}

void PlayerClearStage::CloneTo(const IPlayerClearStage& from, IPlayerClearStage& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerClearStage> PlayerClearStage::Clone() const {
    auto copy = std::make_shared<PlayerClearStage>();
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerClearStage::TryGetData(const std::string& playerId, const std::string& dataId,
                                  std::shared_ptr<PlayerClearStage>& out) {
    return TryGetById(CompositeId(playerId, dataId), out);
}

bool PlayerClearStage::TryGetData(const std::string& dataId,
                                  std::shared_ptr<PlayerClearStage>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), dataId, out);
}

// Stages are compared by id, not by object, so a stage reached through another list (the
// database's map, a screen's copy of the chain) answers the same.
bool PlayerClearStage::IsUnlock(const std::string& playerId, const data::BaseStage& stage) {
    const data::GameDatabase* db = GameDatabase();
    if (db == nullptr) return false;
    const std::string& id = stage.Id();
    if (ListsStage(db->unlockStages, id)) return true;
    for (const auto& [clearedId, cleared] : db->Stages()) {
        if (cleared == nullptr || !DataMap().Contains(CompositeId(playerId, clearedId))) continue;
        if (ListsStage(cleared->unlockStages, id)) return true;
    }
    return false;
}

bool PlayerClearStage::IsUnlock(const data::BaseStage& stage) {
    return IsUnlock(detail::CurrentPlayerIdSlot(), stage);
}

}  // namespace vantorra::player
