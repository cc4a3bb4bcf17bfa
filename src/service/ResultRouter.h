// Where the service hands every successful result before the caller's own callback: the client's
// tables are kept by whoever installs a router (the game instance's routing, or a tool playing its
// part), so no screen has to remember to merge what it was answered.
#pragma once

#include "service/GameServiceResult.h"

namespace vantorra::service {

class ResultRouter {
public:
    virtual ~ResultRouter() = default;

    // The Route names of ServiceOperations.h; each is called with a result that succeeded.
    virtual void OnGameServiceItemResult(const ItemResult& result) = 0;
    virtual void OnGameServiceStartStageResult(const StartStageResult& result) = 0;
    virtual void OnGameServiceFinishRewardVideoResult(const FinishRewardVideoResult& result) = 0;
    virtual void OnGameServiceFinishStageResult(const FinishStageResult& result) = 0;
    virtual void OnGameServiceCurrencyResult(const CurrencyResult& result) = 0;
    virtual void OnGameServiceStarChestResult(const StarChestResult& result) = 0;
    virtual void OnGameServicePlayerResult(const PlayerResult& result) = 0;
    virtual void OnGameServiceSetProfileNameResult(const PlayerResult& result) = 0;
    virtual void OnGameServiceAuthListResult(const AuthListResult& result) = 0;
    virtual void OnGameServiceCurrencyListResult(const CurrencyListResult& result) = 0;
    virtual void OnGameServiceFormationListResult(const FormationListResult& result) = 0;
    virtual void OnGameServiceItemListResult(const ItemListResult& result) = 0;
    virtual void OnGameServiceStaminaListResult(const StaminaListResult& result) = 0;
    virtual void OnGameServiceUnlockItemListResult(const UnlockItemListResult& result) = 0;
    virtual void OnGameServiceClearStageListResult(const ClearStageListResult& result) = 0;
    virtual void OnGameServiceLootBoxPityListResult(const LootBoxPityListResult& result) = 0;
    virtual void OnGameServiceAvailableLootBoxListResult(
        const AvailableLootBoxListResult& result) = 0;
    virtual void OnGameServiceAvailableIapPackageListResult(
        const AvailableIapPackageListResult& result) = 0;

    // The route of an operation whose answer the client keeps in no table (logins, which the
    // caller makes current itself; the friend lists, which each screen reads afresh).
    template <class T>
    void NoRoute(const T&) {}
};

// The route of an operation answering T.
template <class T>
using ResultRoute = void (ResultRouter::*)(const T&);

}  // namespace vantorra::service
