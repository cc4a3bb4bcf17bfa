// Cloning and lookup of auth records.
#include "player/PlayerAuth.h"

namespace vantorra::player {

void PlayerAuth::CloneTo(const IPlayerAuth& from, IPlayerAuth& to) {
    to.SetId(from.Id());
    to.SetPlayerId(from.PlayerId());
    to.SetType(from.Type());
    to.SetUsername(from.Username());
    to.SetPassword(from.Password());
}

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
