// Copying one player's records between stores.
#include "cli/balance/PlayerSnapshot.h"

namespace vantorra::cli::balance {

// Read collects the player's row and seven lists of records inside one transaction on the source
// store, and Write inserts the same records inside one transaction on the target. A null player is
// the mark of an empty snapshot, which Write leaves alone.
PlayerSnapshot PlayerSnapshot::Read(service::PlayerStore& store, const std::string& playerId) {
    PlayerSnapshot snapshot;
    store.RunTransaction([&] {
        snapshot.player = store.FindPlayer(playerId);
        // This return leaves the lambda alone: Read still returns its snapshot, with a null player
        // and with the lists as they were default-constructed.
        if (snapshot.player == nullptr) return;
        snapshot.auths = store.ListAuths(playerId);
        snapshot.items = store.ListItems(playerId);
        snapshot.currencies = store.ListCurrencies(playerId);
        snapshot.staminas = store.ListStaminas(playerId);
        snapshot.formations = store.ListFormations(playerId);
        snapshot.unlockItems = store.ListUnlockItems(playerId);
        snapshot.clearStages = store.ListClearStages(playerId);
    });
    return snapshot;
}

void PlayerSnapshot::Write(service::PlayerStore& store) const {
    if (player == nullptr) return;
    store.RunTransaction([&] {
        // The row as stored: its login token is the stored hash, so the player's own login
        // still opens the copy.
        store.InsertPlayer(*player);
        // Records are passed on as read, ids included, so the item id in a formation slot still
        // matches the item inserted above it.
        for (const auto& record : auths) store.InsertAuth(*record);
        for (const auto& record : items) store.InsertItem(*record);
        for (const auto& record : currencies) store.InsertCurrency(*record);
        for (const auto& record : staminas) store.InsertStamina(*record);
        for (const auto& record : formations) store.InsertFormation(*record);
        for (const auto& record : unlockItems) store.InsertUnlockItem(*record);
        for (const auto& record : clearStages) store.InsertClearStage(*record);
    });
}

}  // namespace vantorra::cli::balance
