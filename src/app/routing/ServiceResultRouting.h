// How the client merges what the game service answers into its player tables: created and
// updated records are stored, deleted ones removed. Whoever plays the game instance's part (the
// game instance, the service console, the command-line tools) installs Router() on its service,
// which then routes every successful result through here before the caller's own callback.
#pragma once

#include <string>
#include <vector>

#include "service/GameServiceResult.h"
#include "service/ResultRouter.h"

namespace vantorra::app {

class ServiceResultRouting {
public:
    // Each does nothing when the result carries an error.
    static void OnGameServiceItemResult(const service::ItemResult& result);
    static void OnGameServiceStartStageResult(const service::StartStageResult& result);
    static void OnGameServiceFinishRewardVideoResult(const service::FinishRewardVideoResult& result);
    static void OnGameServiceStarChestResult(const service::StarChestResult& result);
    static void OnGameServiceFinishStageResult(const service::FinishStageResult& result);
    static void OnGameServiceCurrencyResult(const service::CurrencyResult& result);
    static void OnGameServicePlayerResult(const service::PlayerResult& result);
    static void OnGameServiceSetProfileNameResult(const service::PlayerResult& result);
    static void OnGameServiceAuthListResult(const service::AuthListResult& result);
    static void OnGameServiceCurrencyListResult(const service::CurrencyListResult& result);
    static void OnGameServiceFormationListResult(const service::FormationListResult& result);
    static void OnGameServiceItemListResult(const service::ItemListResult& result);
    static void OnGameServiceStaminaListResult(const service::StaminaListResult& result);
    static void OnGameServiceUnlockItemListResult(const service::UnlockItemListResult& result);
    static void OnGameServiceClearStageListResult(const service::ClearStageListResult& result);
    static void OnGameServiceLootBoxPityListResult(const service::LootBoxPityListResult& result);
    static void OnGameServiceAvailableLootBoxListResult(const service::AvailableLootBoxListResult& result);
    static void OnGameServiceAvailableIapPackageListResult(
        const service::AvailableIapPackageListResult& result);

    // The functions above as the service's router.
    static service::ResultRouter& Router();

    // The ids the shop may offer, in the service's order.
    static std::vector<std::string>& AvailableLootBoxes();
    static std::vector<std::string>& AvailableIapPackages();
};

}  // namespace vantorra::app
