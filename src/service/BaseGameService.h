// The game service contract: the one door through which the client reads and changes stored
// progress. Each public operation does the shared bookkeeping (log line, events, the caller's
// identity, store faults) and hands the rule to a backend operation named Do...; the backends
// (the SQL store, the document store) implement those. Results are in GameServiceResult.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "service/GameServiceErrorCode.h"
#include "service/GameServiceResult.h"

namespace vantorra::service {

// Owned item id -> amount. The rules walk it in the order the screen filled it.
using ItemAmounts = data::OrderedMap<std::string, int>;

template <class T>
using ResultCallback = std::function<void(std::shared_ptr<T> result)>;
using ErrorCallback = std::function<void(const std::string& error)>;

// How one call runs, for example LevelUpItem("hero-1", materials, onSuccess, onError) while
// player P (token K) is logged in:
//   1. log "Call Service: LevelUpItem"
//   2. read the identity (P, K) now, so that a login or logout during the call does not change it
//   3. HandleServiceCall raises OnServiceStart (the loading overlay shows)
//   4. DoLevelUpItem(P, K, "hero-1", materials, done): the backend checks and applies the rule in
//      one transaction and calls done(result) exactly once, after it has committed
//   5. done runs HandleResult: log "Call Service: StartStage  4", raise OnServiceFinish (the
//      overlay hides), log "...  5", then onSuccess(result) and "...  6" when result->Success(),
//      otherwise onError(result->error) and "...  7". Those four lines read "StartStage" for
//      every operation, whatever its name: the log is compared line by line, so they stay as
//      they have always been written.
// Both backends answer before they return, so the whole of it, callbacks included, runs inside
// the public call; StartStage alone writes "Call Service: StartStage  1" in place of its name
// line, "...  2" after step 3 and "...  3" after the backend returned (order 1, 2, 4, 5, 6|7, 3).
// When something goes wrong outside the rules, the caller still gets exactly one answer and the
// finish event, so no overlay is left open:
//   - an operation for the logged-in player while nobody is logged in answers
//     "ERROR_INVALID_LOGIN_TOKEN" without reaching the backend (and warns: it is a caller bug);
//   - an exception escaping the backend (a store fault; the backend rolled its transaction back)
//     is logged at error level and answered with "ERROR_UNKNOW".
// An exception thrown by the caller's own callbacks is not a store fault: it reaches the caller of
// the public operation once the backend has returned.
class BaseGameService : public engine::Component {
public:
    static constexpr const char* AUTH_NORMAL = "NORMAL";
    static constexpr const char* AUTH_GUEST = "GUEST";
    static constexpr uint16_t BATTLE_RESULT_NONE = 0;
    static constexpr uint16_t BATTLE_RESULT_LOSE = 1;
    static constexpr uint16_t BATTLE_RESULT_WIN = 2;

    // The service of the running game, or nullptr. Screens and the battle reach the service
    // "through the game instance"; the pointer lives here so that they need not depend on it.
    // The game instance (or a tool such as the service console) sets it and clears it again.
    static BaseGameService* Current();
    static void SetCurrent(BaseGameService* service);

    // Seconds of unscaled frame time between two refreshes of ServiceTimeOffset.
    static constexpr float kServiceTimeRefreshSeconds = 5.0f;

    // Raised when a public operation begins, and when its answer has come back (before the
    // caller's callback). GetServiceTime raises neither.
    engine::Event<>& OnServiceStart() { return onServiceStart_; }
    engine::Event<>& OnServiceFinish() { return onServiceFinish_; }

    // --- accounts (no identity; ValidateLoginToken uses the stored login) ---
    void Register(const std::string& username, const std::string& password,
                  ResultCallback<PlayerResult> onSuccess = {}, ErrorCallback onError = {});
    void Login(const std::string& username, const std::string& password,
               ResultCallback<PlayerResult> onSuccess = {}, ErrorCallback onError = {});
    void RegisterOrLogin(const std::string& username, const std::string& password,
                         ResultCallback<PlayerResult> onSuccess = {}, ErrorCallback onError = {});
    void GuestLogin(const std::string& deviceId, ResultCallback<PlayerResult> onSuccess = {},
                    ErrorCallback onError = {});
    void ValidateLoginToken(bool refreshToken, ResultCallback<PlayerResult> onSuccess = {},
                            ErrorCallback onError = {});

    // --- the logged-in player's progress ---
    void SetProfileName(const std::string& profileName, ResultCallback<PlayerResult> onSuccess = {},
                        ErrorCallback onError = {});
    void LevelUpItem(const std::string& itemId, const ItemAmounts& materials,
                     ResultCallback<ItemResult> onSuccess = {}, ErrorCallback onError = {});
    void EvolveItem(const std::string& itemId, const ItemAmounts& materials,
                    ResultCallback<ItemResult> onSuccess = {}, ErrorCallback onError = {});
    void SellItems(const ItemAmounts& items, ResultCallback<ItemResult> onSuccess = {},
                   ErrorCallback onError = {});
    // A locked item is never spent as a material or sold until it is unlocked again.
    void SetItemLock(const std::string& itemId, bool locked,
                     ResultCallback<ItemResult> onSuccess = {}, ErrorCallback onError = {});
    void StartStage(const std::string& stageDataId, ResultCallback<StartStageResult> onSuccess = {},
                    ErrorCallback onError = {});
    // battleResult is one of BATTLE_RESULT_*.
    void FinishStage(const std::string& session, uint16_t battleResult, int deadCharacters,
                     ResultCallback<FinishStageResult> onSuccess = {}, ErrorCallback onError = {});
    void FinishRewardVideo(int amount, ResultCallback<FinishRewardVideoResult> onSuccess = {},
                           ErrorCallback onError = {});
    void ReviveCharacters(ResultCallback<CurrencyResult> onSuccess = {},
                          ErrorCallback onError = {});
    void RewardVideo2(ResultCallback<CurrencyResult> onSuccess = {}, ErrorCallback onError = {});
    // formationName is a formation definition id.
    void SelectFormation(const std::string& formationName,
                         ResultCallback<PlayerResult> onSuccess = {}, ErrorCallback onError = {});
    void EquipItem(const std::string& characterId, const std::string& equipmentId,
                   const std::string& equipPosition, ResultCallback<ItemResult> onSuccess = {},
                   ErrorCallback onError = {});
    void UnEquipItem(const std::string& equipmentId, ResultCallback<ItemResult> onSuccess = {},
                     ErrorCallback onError = {});
    void OpenLootBox(const std::string& lootBoxDataId, int packIndex,
                     ResultCallback<ItemResult> onSuccess = {}, ErrorCallback onError = {});
    // Nothing in the game calls the two package grants: store purchasing is not part of it.
    void OpenIapPackage_iOS(const std::string& iapPackageDataId, const std::string& receipt,
                            ResultCallback<ItemResult> onSuccess = {}, ErrorCallback onError = {});
    void OpenIapPackage_Android(const std::string& iapPackageDataId, const std::string& data,
                                const std::string& signature,
                                ResultCallback<ItemResult> onSuccess = {},
                                ErrorCallback onError = {});

    // --- list reads (the two "available" lists need no identity) ---
    void GetAuthList(ResultCallback<AuthListResult> onSuccess = {}, ErrorCallback onError = {});
    void GetItemList(ResultCallback<ItemListResult> onSuccess = {}, ErrorCallback onError = {});
    void GetCurrencyList(ResultCallback<CurrencyListResult> onSuccess = {},
                         ErrorCallback onError = {});
    void GetStaminaList(ResultCallback<StaminaListResult> onSuccess = {},
                        ErrorCallback onError = {});
    void GetFormationList(ResultCallback<FormationListResult> onSuccess = {},
                          ErrorCallback onError = {});
    void SetFormation(const std::string& characterId, const std::string& formationName,
                      int position, ResultCallback<FormationListResult> onSuccess = {},
                      ErrorCallback onError = {});
    void GetUnlockItemList(ResultCallback<UnlockItemListResult> onSuccess = {},
                           ErrorCallback onError = {});
    void GetClearStageList(ResultCallback<ClearStageListResult> onSuccess = {},
                           ErrorCallback onError = {});
    void GetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onSuccess = {},
                                 ErrorCallback onError = {});
    void GetAvailableIapPackageList(ResultCallback<AvailableIapPackageListResult> onSuccess = {},
                                    ErrorCallback onError = {});

    // --- other players ---
    void GetHelperList(ResultCallback<FriendListResult> onSuccess = {}, ErrorCallback onError = {});
    void GetFriendList(ResultCallback<FriendListResult> onSuccess = {}, ErrorCallback onError = {});
    void GetFriendRequestList(ResultCallback<FriendListResult> onSuccess = {},
                              ErrorCallback onError = {});
    // The players the current player has asked to be friends, oldest request first: what every
    // screen reads to know whom it has asked already.
    void GetSentFriendRequestList(ResultCallback<FriendListResult> onSuccess = {},
                                  ErrorCallback onError = {});
    void FriendRequest(const std::string& targetPlayerId,
                       ResultCallback<GameServiceResult> onSuccess = {},
                       ErrorCallback onError = {});
    void FriendAccept(const std::string& targetPlayerId,
                      ResultCallback<GameServiceResult> onSuccess = {}, ErrorCallback onError = {});
    void FriendDecline(const std::string& targetPlayerId,
                       ResultCallback<GameServiceResult> onSuccess = {},
                       ErrorCallback onError = {});
    void FriendDelete(const std::string& targetPlayerId,
                      ResultCallback<GameServiceResult> onSuccess = {}, ErrorCallback onError = {});

    // --- the stored login ---
    // Stores the player id and token under Consts::KeyPlayerId / KeyLoginToken and flushes the
    // settings; when the player differs from the stored one, that player's battle options
    // (auto play, double speed) are deleted first. The game instance calls it after every login.
    void SetPrefsLogin(const std::string& playerId, const std::string& loginToken);
    // The stored values, empty when absent.
    std::string GetPrefsPlayerId() const;
    std::string GetPrefsLoginToken() const;
    // Nobody is current any more; the client tables of players, auths, currencies, formations,
    // items, staminas and unlocked items are emptied (cleared stages and battles stay); the stored
    // login becomes two empty strings; then onLogout runs.
    void Logout(std::function<void()> onLogout = {});

    // --- service time ---
    // Asks the backend for its time and sets ServiceTimeOffset from the answer. No log line, no
    // events, no callbacks: it runs every few seconds and must not flash the loading overlay.
    void GetServiceTime();
    // Service time minus device time, in milliseconds; 0 until the first refresh. The same value is
    // published through player::ServiceClock for the views below the service.
    int64_t ServiceTimeOffset() const { return serviceTimeOffset_; }
    // Seconds of unscaled frame time left until the next refresh; 0 at first, so the first frame
    // refreshes.
    float UpdateTimeCounter() const { return updateTimeCounter_; }

    // While the error callback of a call that failed with a store fault ("ERROR_UNKNOW") runs,
    // what the store said (a full disk, a folder that may not be written), so that the callback
    // can tell the player more than the code's text; empty at any other time.
    const std::string& LastFaultReason() const { return lastFaultReason_; }

protected:
    BaseGameService() = default;

    void Update() override;

    // Raises OnServiceStart.
    void HandleServiceCall();
    // Raises OnServiceFinish and calls the one callback the result asks for (either may be
    // empty); a missing result counts as "ERROR_UNKNOW".
    template <class T>
    void HandleResult(const std::shared_ptr<T>& result, const ResultCallback<T>& onSuccess,
                      const ErrorCallback& onError);

    // The backend. Each operation takes the caller's identity (player id, login token) where it
    // needs one, then the arguments of its public operation, and calls onFinish exactly once with
    // its result: a game-rule failure is a result whose error is a GameServiceErrorCode. A store
    // fault is thrown instead, after the operation's transaction has been rolled back; complete
    // only once the transaction has committed.
    virtual void DoRegister(const std::string& username, const std::string& password,
                            ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoLogin(const std::string& username, const std::string& password,
                         ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoRegisterOrLogin(const std::string& username, const std::string& password,
                                   ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoGuestLogin(const std::string& deviceId,
                              ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoValidateLoginToken(const std::string& playerId, const std::string& loginToken,
                                      bool refreshToken, ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoSetProfileName(const std::string& playerId, const std::string& loginToken,
                                  const std::string& profileName,
                                  ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoLevelUpItem(const std::string& playerId, const std::string& loginToken,
                               const std::string& itemId, const ItemAmounts& materials,
                               ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoEvolveItem(const std::string& playerId, const std::string& loginToken,
                              const std::string& itemId, const ItemAmounts& materials,
                              ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoSellItems(const std::string& playerId, const std::string& loginToken,
                             const ItemAmounts& items, ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoSetItemLock(const std::string& playerId, const std::string& loginToken,
                               const std::string& itemId, bool locked,
                               ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoStartStage(const std::string& playerId, const std::string& loginToken,
                              const std::string& stageDataId,
                              ResultCallback<StartStageResult> onFinish) = 0;
    virtual void DoFinishStage(const std::string& playerId, const std::string& loginToken,
                               const std::string& session, uint16_t battleResult,
                               int deadCharacters, ResultCallback<FinishStageResult> onFinish) = 0;
    virtual void DoFinishRewardVideo(const std::string& playerId, const std::string& loginToken,
                                     int amount,
                                     ResultCallback<FinishRewardVideoResult> onFinish) = 0;
    virtual void DoRewardVideo2(const std::string& playerId, const std::string& loginToken,
                                ResultCallback<CurrencyResult> onFinish) = 0;
    virtual void DoReviveCharacters(const std::string& playerId, const std::string& loginToken,
                                    ResultCallback<CurrencyResult> onFinish) = 0;
    virtual void DoSelectFormation(const std::string& playerId, const std::string& loginToken,
                                   const std::string& formationName,
                                   ResultCallback<PlayerResult> onFinish) = 0;
    virtual void DoEquipItem(const std::string& playerId, const std::string& loginToken,
                             const std::string& characterId, const std::string& equipmentId,
                             const std::string& equipPosition,
                             ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoUnEquipItem(const std::string& playerId, const std::string& loginToken,
                               const std::string& equipmentId,
                               ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoGetAuthList(const std::string& playerId, const std::string& loginToken,
                               ResultCallback<AuthListResult> onFinish) = 0;
    virtual void DoGetItemList(const std::string& playerId, const std::string& loginToken,
                               ResultCallback<ItemListResult> onFinish) = 0;
    virtual void DoGetCurrencyList(const std::string& playerId, const std::string& loginToken,
                                   ResultCallback<CurrencyListResult> onFinish) = 0;
    virtual void DoGetStaminaList(const std::string& playerId, const std::string& loginToken,
                                  ResultCallback<StaminaListResult> onFinish) = 0;
    virtual void DoGetFormationList(const std::string& playerId, const std::string& loginToken,
                                    ResultCallback<FormationListResult> onFinish) = 0;
    virtual void DoGetUnlockItemList(const std::string& playerId, const std::string& loginToken,
                                     ResultCallback<UnlockItemListResult> onFinish) = 0;
    virtual void DoGetClearStageList(const std::string& playerId, const std::string& loginToken,
                                     ResultCallback<ClearStageListResult> onFinish) = 0;
    virtual void DoGetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onFinish) = 0;
    virtual void DoGetAvailableIapPackageList(
        ResultCallback<AvailableIapPackageListResult> onFinish) = 0;
    virtual void DoSetFormation(const std::string& playerId, const std::string& loginToken,
                                const std::string& characterId, const std::string& formationName,
                                int position, ResultCallback<FormationListResult> onFinish) = 0;
    virtual void DoOpenLootBox(const std::string& playerId, const std::string& loginToken,
                               const std::string& lootBoxDataId, int packIndex,
                               ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoOpenIapPackage_iOS(const std::string& playerId, const std::string& loginToken,
                                      const std::string& iapPackageDataId,
                                      const std::string& receipt,
                                      ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoOpenIapPackage_Android(const std::string& playerId,
                                          const std::string& loginToken,
                                          const std::string& iapPackageDataId,
                                          const std::string& data, const std::string& signature,
                                          ResultCallback<ItemResult> onFinish) = 0;
    virtual void DoGetHelperList(const std::string& playerId, const std::string& loginToken,
                                 ResultCallback<FriendListResult> onFinish) = 0;
    virtual void DoGetFriendList(const std::string& playerId, const std::string& loginToken,
                                 ResultCallback<FriendListResult> onFinish) = 0;
    virtual void DoGetFriendRequestList(const std::string& playerId, const std::string& loginToken,
                                        ResultCallback<FriendListResult> onFinish) = 0;
    virtual void DoGetSentFriendRequestList(const std::string& playerId,
                                            const std::string& loginToken,
                                            ResultCallback<FriendListResult> onFinish) = 0;
    virtual void DoFriendRequest(const std::string& playerId, const std::string& loginToken,
                                 const std::string& targetPlayerId,
                                 ResultCallback<GameServiceResult> onFinish) = 0;
    virtual void DoFriendAccept(const std::string& playerId, const std::string& loginToken,
                                const std::string& targetPlayerId,
                                ResultCallback<GameServiceResult> onFinish) = 0;
    virtual void DoFriendDecline(const std::string& playerId, const std::string& loginToken,
                                 const std::string& targetPlayerId,
                                 ResultCallback<GameServiceResult> onFinish) = 0;
    virtual void DoFriendDelete(const std::string& playerId, const std::string& loginToken,
                                const std::string& targetPlayerId,
                                ResultCallback<GameServiceResult> onFinish) = 0;
    virtual void DoGetServiceTime(ResultCallback<ServiceTimeResult> onFinish) = 0;

private:
    // Where a call takes the caller's identity from.
    enum class IdentitySource { None, Current, Stored };
    struct Identity {
        std::string playerId;
        std::string loginToken;
    };
    struct CallState;

    // The lifecycle described above the class. `operation` names the call in fault lines,
    // `logLine` is the line of step 1; `backend(identity, done)` runs the Do... operation.
    template <class T, class Backend>
    void RunCall(const char* operation, const char* logLine, IdentitySource source,
                 ResultCallback<T> onSuccess, ErrorCallback onError, Backend&& backend);
    // False when the operation needs a logged-in player and there is none.
    bool ReadIdentity(IdentitySource source, Identity& identity) const;
    void SetServiceTimeOffset(int64_t offset);

    engine::Event<> onServiceStart_;
    engine::Event<> onServiceFinish_;
    int64_t serviceTimeOffset_ = 0;
    float updateTimeCounter_ = 0;
    std::string lastFaultReason_;
};

template <class T>
void BaseGameService::HandleResult(const std::shared_ptr<T>& result,
                                   const ResultCallback<T>& onSuccess,
                                   const ErrorCallback& onError) {
    engine::Log::Info("Call Service: StartStage  4");
    onServiceFinish_.Invoke();
    engine::Log::Info("Call Service: StartStage  5");
    if (result != nullptr && result->Success()) {
        if (onSuccess) onSuccess(result);
        engine::Log::Info("Call Service: StartStage  6");
    } else {
        if (onError) onError(result != nullptr ? result->error : GameServiceErrorCode::UNKNOW);
        engine::Log::Info("Call Service: StartStage  7");
    }
}

}  // namespace vantorra::service
