// Cloning of battle session records.
#include "player/PlayerBattle.h"

namespace vantorra::player {

void PlayerBattle::CloneTo(const IPlayerBattle& from, IPlayerBattle& to) {
    to.SetId(from.Id());
    to.SetPlayerId(from.PlayerId());
    to.SetDataId(from.DataId());
    to.SetSession(from.Session());
    to.SetBattleResult(from.BattleResult());
    to.SetRating(from.Rating());
}

std::shared_ptr<PlayerBattle> PlayerBattle::Clone() const {
    auto copy = std::make_shared<PlayerBattle>();
    CloneTo(*this, *copy);
    return copy;
}

}  // namespace vantorra::player
