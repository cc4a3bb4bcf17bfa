// Daily quest records: their stored fields and copies.
#include "player/PlayerQuest.h"

namespace vantorra::player {

std::span<const RecordField<IPlayerQuest>> PlayerQuest::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerQuest> fields[] = {
        MakeField<&IPlayerQuest::Id, &IPlayerQuest::SetId>("id"),
        MakeField<&IPlayerQuest::PlayerId, &IPlayerQuest::SetPlayerId>("playerId"),
        MakeField<&IPlayerQuest::DataId, &IPlayerQuest::SetDataId>("dataId"),
        MakeField<&IPlayerQuest::Day, &IPlayerQuest::SetDay>("day"),
        MakeField<&IPlayerQuest::Progress, &IPlayerQuest::SetProgress>("progress"),
        MakeField<&IPlayerQuest::Claimed, &IPlayerQuest::SetClaimed>("claimed"),
    };
    return fields;
}

void PlayerQuest::CloneTo(const IPlayerQuest& from, IPlayerQuest& to) {
    CopyFields(Fields(), from, to);
}

std::shared_ptr<PlayerQuest> PlayerQuest::Clone() const {
    auto copy = std::make_shared<PlayerQuest>();
    CloneTo(*this, *copy);
    return copy;
}

}  // namespace vantorra::player
