// Merging service results into the player tables.
#include "app/routing/ServiceResultRouting.h"

#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerLootBoxPity.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"

namespace vantorra::app {

using namespace player;

// Currencies are merged first, then created and updated items are stored, and deletions come last.
// An id listed in deleteItemIds therefore ends up removed even if the same result also created or
// updated it. A failed result returns before the first table is touched, so no part of it is
// merged.
void ServiceResultRouting::OnGameServiceItemResult(const service::ItemResult& result) {
    if (!result.Success()) return;
    PlayerCurrency::SetDataRange(result.updateCurrencies);
    PlayerItem::SetDataRange(result.createItems);
    PlayerItem::SetDataRange(result.updateItems);
    PlayerItem::RemoveDataRange(result.deleteItemIds);
}

// A successful answer may still carry no stamina record. The table then keeps the row it had, just
// as it does on an error.
void ServiceResultRouting::OnGameServiceStartStageResult(const service::StartStageResult& result) {
    if (!result.Success() || !result.stamina) return;
    PlayerStamina::SetData(result.stamina);
}

// The player record is optional here. Currency updates are merged whether or not one came with the
// result.
void ServiceResultRouting::OnGameServiceFinishRewardVideoResult(
    const service::FinishRewardVideoResult& result) {
    if (!result.Success()) return;
    if (result.player) Player::SetData(result.player);
    PlayerCurrency::SetDataRange(result.updateCurrencies);
}

// Merges everything a finished stage can change in one go. The item steps keep the same
// store-then-remove order as in OnGameServiceItemResult. The player and the clear record are each
// checked for null, because either may be absent from a successful result without holding back the
// rest.
void ServiceResultRouting::OnGameServiceFinishStageResult(const service::FinishStageResult& result) {
    if (!result.Success()) return;
    if (result.player) Player::SetData(result.player);
    PlayerCurrency::SetDataRange(result.updateCurrencies);
    PlayerItem::SetDataRange(result.createItems);
    PlayerItem::SetDataRange(result.updateItems);
    PlayerItem::RemoveDataRange(result.deleteItemIds);
    if (result.clearStage) PlayerClearStage::SetData(result.clearStage);
}

// Touches only the player and currency tables, and the player part is skipped when the result has
// none.
void ServiceResultRouting::OnGameServiceStarChestResult(const service::StarChestResult& result) {
    if (!result.Success()) return;
    if (result.player) Player::SetData(result.player);
    PlayerCurrency::SetDataRange(result.updateCurrencies);
}

void ServiceResultRouting::OnGameServiceCurrencyResult(const service::CurrencyResult& result) {
    if (!result.Success()) return;
    PlayerCurrency::SetDataRange(result.updateCurrencies);
}

// Stores the whole player record from the answer, unlike OnGameServiceSetProfileNameResult below,
// which takes one field from it.
void ServiceResultRouting::OnGameServicePlayerResult(const service::PlayerResult& result) {
    if (!result.Success() || !result.player) return;
    Player::SetData(result.player);
}

// Copies only the name out of the answered player, so the other fields of the current player stay
// as they are. With no current player there is nothing to rename and the answer is dropped.
void ServiceResultRouting::OnGameServiceSetProfileNameResult(const service::PlayerResult& result) {
    if (!result.Success() || !result.player) return;
    if (auto current = Player::CurrentPlayer()) current->SetProfileName(result.player->ProfileName());
}

// This handler and the list handlers after it, down to the loot box pity one, pass the full list
// to the same SetDataRange call that partial updates use. Nothing here empties the table first. On
// an error the table is left alone.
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

void ServiceResultRouting::OnGameServiceLootBoxPityListResult(
    const service::LootBoxPityListResult& result) {
    if (result.Success()) PlayerLootBoxPity::SetDataRange(result.list);
}

// The id lists are replaced, not merged. If the list held A and B and the answer holds only B, A
// is gone afterwards, and a successful empty answer leaves nothing on offer. After an error the
// last good list stays.
void ServiceResultRouting::OnGameServiceAvailableLootBoxListResult(
    const service::AvailableLootBoxListResult& result) {
    if (result.Success()) AvailableLootBoxes() = result.list;
}

// Replaces the package ids by the same rule as the loot box ids above.
void ServiceResultRouting::OnGameServiceAvailableIapPackageListResult(
    const service::AvailableIapPackageListResult& result) {
    if (result.Success()) AvailableIapPackages() = result.list;
}

namespace {

// Adapts the static functions to the virtual interface the service calls. It has no fields, so one
// object can serve every service it is installed on. The R alias matters: each override has the
// same name as the static function it forwards to, so an unqualified call would find the override
// itself and recurse without end.
class TableRouter final : public service::ResultRouter {
public:
    using R = ServiceResultRouting;
    void OnGameServiceItemResult(const service::ItemResult& r) override {
        R::OnGameServiceItemResult(r);
    }
    void OnGameServiceStartStageResult(const service::StartStageResult& r) override {
        R::OnGameServiceStartStageResult(r);
    }
    void OnGameServiceFinishRewardVideoResult(const service::FinishRewardVideoResult& r) override {
        R::OnGameServiceFinishRewardVideoResult(r);
    }
    void OnGameServiceFinishStageResult(const service::FinishStageResult& r) override {
        R::OnGameServiceFinishStageResult(r);
    }
    void OnGameServiceStarChestResult(const service::StarChestResult& r) override {
        R::OnGameServiceStarChestResult(r);
    }
    void OnGameServiceCurrencyResult(const service::CurrencyResult& r) override {
        R::OnGameServiceCurrencyResult(r);
    }
    void OnGameServicePlayerResult(const service::PlayerResult& r) override {
        R::OnGameServicePlayerResult(r);
    }
    void OnGameServiceSetProfileNameResult(const service::PlayerResult& r) override {
        R::OnGameServiceSetProfileNameResult(r);
    }
    void OnGameServiceAuthListResult(const service::AuthListResult& r) override {
        R::OnGameServiceAuthListResult(r);
    }
    void OnGameServiceCurrencyListResult(const service::CurrencyListResult& r) override {
        R::OnGameServiceCurrencyListResult(r);
    }
    void OnGameServiceFormationListResult(const service::FormationListResult& r) override {
        R::OnGameServiceFormationListResult(r);
    }
    void OnGameServiceItemListResult(const service::ItemListResult& r) override {
        R::OnGameServiceItemListResult(r);
    }
    void OnGameServiceStaminaListResult(const service::StaminaListResult& r) override {
        R::OnGameServiceStaminaListResult(r);
    }
    void OnGameServiceUnlockItemListResult(const service::UnlockItemListResult& r) override {
        R::OnGameServiceUnlockItemListResult(r);
    }
    void OnGameServiceClearStageListResult(const service::ClearStageListResult& r) override {
        R::OnGameServiceClearStageListResult(r);
    }
    void OnGameServiceLootBoxPityListResult(const service::LootBoxPityListResult& r) override {
        R::OnGameServiceLootBoxPityListResult(r);
    }
    void OnGameServiceAvailableLootBoxListResult(
        const service::AvailableLootBoxListResult& r) override {
        R::OnGameServiceAvailableLootBoxListResult(r);
    }
    void OnGameServiceAvailableIapPackageListResult(
        const service::AvailableIapPackageListResult& r) override {
        R::OnGameServiceAvailableIapPackageListResult(r);
    }
};

}  // namespace

// The router is built on the first call and lives until the process ends. Callers may keep the
// reference and must not delete it.
service::ResultRouter& ServiceResultRouting::Router() {
    static TableRouter router;
    return router;
}

// Hands out the one shared list itself, not a copy, so writes through the reference are seen by
// all readers. The reference stays valid for the run, but iterators and references to single ids
// do not survive the next successful list result, which assigns over the contents.
std::vector<std::string>& ServiceResultRouting::AvailableLootBoxes() {
    static std::vector<std::string> ids;
    return ids;
}

// Shared and replaced in the same way as AvailableLootBoxes, with its own separate storage.
std::vector<std::string>& ServiceResultRouting::AvailableIapPackages() {
    static std::vector<std::string> ids;
    return ids;
}

}  // namespace vantorra::app
