// Cloning and lookup of auth records.
#include "player/PlayerAuth.h"

namespace vantorra::player {

// Describes a credentials record by one list of fields and does all copying through that list, so
// a field missing from it would be left out of every clone. Lookups join the player id and the
// type into a key, the same two parts Id() joins, and the shorter overload fills in the current
// player.
std::span<const RecordField<IPlayerAuth>> PlayerAuth::Fields() {
    // The order is the stored order: the SQL columns are read by position.
    static const RecordField<IPlayerAuth> fields[] = {
        MakeField<&IPlayerAuth::Id, &IPlayerAuth::SetId>("id"),
        MakeField<&IPlayerAuth::PlayerId, &IPlayerAuth::SetPlayerId>("playerId"),
        MakeField<&IPlayerAuth::Type, &IPlayerAuth::SetType>("type"),
        MakeField<&IPlayerAuth::Username, &IPlayerAuth::SetUsername>("username"),
        MakeField<&IPlayerAuth::Password, &IPlayerAuth::SetPassword>("password", kStored),
    };
    return fields;
}

// Copying the id changes nothing on a PlayerAuth, whose SetId is empty; its id comes out right
// once playerId and type are set.
void PlayerAuth::CloneTo(const IPlayerAuth& from, IPlayerAuth& to) { CopyFields(Fields(), from, to); }

std::shared_ptr<PlayerAuth> PlayerAuth::Clone() const {
    auto copy = std::make_shared<PlayerAuth>();
    CloneTo(*this, *copy);
    return copy;
}

bool PlayerAuth::TryGetData(const std::string& playerId, const std::string& type,
                            std::shared_ptr<PlayerAuth>& out) {
    return TryGetById(CompositeId(playerId, type), out);
}

bool PlayerAuth::TryGetData(const std::string& type, std::shared_ptr<PlayerAuth>& out) {
    return TryGetData(detail::CurrentPlayerIdSlot(), type, out);
}

}  // namespace vantorra::player
