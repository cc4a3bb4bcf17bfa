// Merging service results into the player tables.
#include "app/routing/ServiceResultRouting.h"

#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::app {

using namespace player;

// Applies successful service results to the client's player tables and leaves them untouched on an
// error. Results that carry changes store currencies first, then created and updated items, and
// remove deleted items last, so an id that is both updated and deleted ends up removed. List
// results hand their whole list to the matching table. The loot box and package ids have no table
// of their own and live in two static lists that are replaced as a whole.
void ServiceResultRouting::OnGameServiceItemResult(const service::ItemResult& result) {
    if (!result.Success()) return;
    PlayerCurrency::SetDataRange(result.updateCurrencies);
    PlayerItem::SetDataRange(result.createItems);
    PlayerItem::SetDataRange(result.updateItems);
    PlayerItem::RemoveDataRange(result.deleteItemIds);
}

void ServiceResultRouting::OnGameServiceStartStageResult(const service::StartStageResult& result) {
    // Stamina is the one part merged here; the session in the same result is left to the caller.
    if (!result.Success() || !result.stamina) return;
    PlayerStamina::SetData(result.stamina);
}

void ServiceResultRouting::OnGameServiceFinishRewardVideoResult(
    const service::FinishRewardVideoResult& result) {
    if (!result.Success()) return;
    // The player record is optional in a successful result, so the currencies are merged with or
    // without it.
    if (result.player) Player::SetData(result.player);
    PlayerCurrency::SetDataRange(result.updateCurrencies);
}

void ServiceResultRouting::OnGameServiceFinishStageResult(const service::FinishStageResult& result) {
    if (!result.Success()) return;
    if (result.player) Player::SetData(result.player);
    PlayerCurrency::SetDataRange(result.updateCurrencies);
    PlayerItem::SetDataRange(result.createItems);
    PlayerItem::SetDataRange(result.updateItems);
    // Removal comes after both stores, as for a plain item result.
    PlayerItem::RemoveDataRange(result.deleteItemIds);
    // Absent when the result carries no stage record; the rewards above are kept all the same.
    if (result.clearStage) PlayerClearStage::SetData(result.clearStage);
}

void ServiceResultRouting::OnGameServiceCurrencyResult(const service::CurrencyResult& result) {
    if (!result.Success()) return;
    PlayerCurrency::SetDataRange(result.updateCurrencies);
}

void ServiceResultRouting::OnGameServicePlayerResult(const service::PlayerResult& result) {
    if (!result.Success() || !result.player) return;
    Player::SetData(result.player);
}

void ServiceResultRouting::OnGameServiceSetProfileNameResult(const service::PlayerResult& result) {
    if (!result.Success() || !result.player) return;
    // Copies just the name onto the current player, so the other fields of the answered record are
    // not taken over. Without a current player nothing happens.
    if (auto current = Player::CurrentPlayer()) current->SetProfileName(result.player->ProfileName());
}

void ServiceResultRouting::OnGameServiceAuthListResult(const service::AuthListResult& result) {
    if (result.Success()) PlayerAuth::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceCurrencyListResult(const service::CurrencyListResult& result) {
    if (result.Success()) PlayerCurrency::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceFormationListResult(const service::FormationListResult& result) {
    if (result.Success()) PlayerFormation::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceItemListResult(const service::ItemListResult& result) {
    if (result.Success()) PlayerItem::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceStaminaListResult(const service::StaminaListResult& result) {
    if (result.Success()) PlayerStamina::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceUnlockItemListResult(const service::UnlockItemListResult& result) {
    if (result.Success()) PlayerUnlockItem::SetDataRange(result.list);
}

void ServiceResultRouting::OnGameServiceClearStageListResult(const service::ClearStageListResult& result) {
    if (result.Success()) PlayerClearStage::SetDataRange(result.list);
}

// Replaces the list instead of merging into it, so ids the service no longer offers drop out.
// After a failed result the previous offers stay.
void ServiceResultRouting::OnGameServiceAvailableLootBoxListResult(
    const service::AvailableLootBoxListResult& result) {
    if (result.Success()) AvailableLootBoxes() = result.list;
}

void ServiceResultRouting::OnGameServiceAvailableIapPackageListResult(
    const service::AvailableIapPackageListResult& result) {
    if (result.Success()) AvailableIapPackages() = result.list;
}

// The list is created empty on the first call and shared by all callers. The reference is mutable
// and stays valid, but a new result assigns over the contents, so iterators into it must not be
// kept across results.
std::vector<std::string>& ServiceResultRouting::AvailableLootBoxes() {
    static std::vector<std::string> ids;
    return ids;
}

// Shared and replaced in the same way as the loot box list.
std::vector<std::string>& ServiceResultRouting::AvailableIapPackages() {
    static std::vector<std::string> ids;
    return ids;
}

}  // namespace vantorra::app
