// Cloning of battle session records.
#include "player/PlayerBattle.h"

namespace vantorra::player {

std::span<const RecordField<IPlayerBattle>> PlayerBattle::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerBattle> fields[] = {
        MakeField<&IPlayerBattle::Id, &IPlayerBattle::SetId>("id", kStored),
        MakeField<&IPlayerBattle::PlayerId, &IPlayerBattle::SetPlayerId>("playerId", kStored),
        MakeField<&IPlayerBattle::DataId, &IPlayerBattle::SetDataId>("dataId", kStored),
        MakeField<&IPlayerBattle::Session, &IPlayerBattle::SetSession>("session", kStored),
        MakeField<&IPlayerBattle::BattleResult, &IPlayerBattle::SetBattleResult>("battleResult", kStored),
        MakeField<&IPlayerBattle::Rating, &IPlayerBattle::SetRating>("rating", kStored),
        MakeField<&IPlayerBattle::Turns, &IPlayerBattle::SetTurns>("turns", kStored),
    };
    // The span only points at the array, which is static so that the view stays valid after the
    // return.
    return fields;
}

// Both sides are taken through the interface, so the target may be another implementation of it.
// Its previous values are overwritten.
void PlayerBattle::CloneTo(const IPlayerBattle& from, IPlayerBattle& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerBattle> PlayerBattle::Clone() const {
    auto copy = std::make_shared<PlayerBattle>();
    // The new record starts with its defaults and is filled through the Fields list, so a member
    // added to the class but not listed there would keep its default in the clone.
    CloneTo(*this, *copy);
    return copy;
}

}  // namespace vantorra::player
