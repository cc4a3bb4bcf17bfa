// Every stored record of one player, read from a store and written into another, so that a tool
// can play from a player's state without touching the player's own database (`vantorra battle`
// plays each run on a scratch copy).
#pragma once

#include <memory>
#include <string>

#include "service/rules/PlayerStore.h"

namespace vantorra::cli::balance {

struct PlayerSnapshot {
    std::shared_ptr<player::Player> player;
    service::Records<player::PlayerAuth> auths;
    service::Records<player::PlayerItem> items;
    service::Records<player::PlayerCurrency> currencies;
    service::Records<player::PlayerStamina> staminas;
    service::Records<player::PlayerFormation> formations;
    service::Records<player::PlayerUnlockItem> unlockItems;
    service::Records<player::PlayerClearStage> clearStages;

    // Empty (player nullptr) when the store has no such player.
    static PlayerSnapshot Read(service::PlayerStore& store, const std::string& playerId);
    // Into a store that does not hold the player yet, in one transaction.
    void Write(service::PlayerStore& store) const;
};

}  // namespace vantorra::cli::balance
