// The service call lifecycle, the stored login and the service clock; the rules themselves live in
// the backends.
#include "service/BaseGameService.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerTables.h"
#include "player/ServiceClock.h"
#include "service/Consts.h"

namespace vantorra::service {

using engine::Log;

// Runs the account, progress, list and friend calls through one path, RunCall, and keeps the
// stored login and the service clock offset. A public method packs its arguments into a lambda
// around a Do method of the backend; RunCall logs, reads who is calling, announces the start and
// runs the lambda, and the answer returns through one wrapped callback to HandleResult. CallState
// is what RunCall and that callback share: it limits a call to one answer and carries a caller's
// exception past the backend. Logout and the clock refresh stay outside this path, and the refresh
// depends on Update being run.
struct BaseGameService::CallState {
    // Set by the first answer, before the caller's callbacks run. It is a plain bool without a
    // lock, so a backend has to answer on the thread that makes the calls.
    bool completed = false;
    // While the public call is still on the stack, an exception from the caller's callbacks is
    // held here instead of unwinding through the backend (which would take it for its own fault).
    bool insideCall = true;
    // Stays null unless a callback threw during the call; RunCall rethrows it as its last step.
    std::exception_ptr callbackFault;
};

namespace {

// Works only inside a catch block: the bare throw raises the exception being handled again to find
// its type, and without one it would end the program through std::terminate. The text is returned
// as a copy, so it outlives the exception.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

// Carries one call from start to answer. The backend gets the identity and a done callback, which
// it may call before returning or keep and call later; if it does neither and throws nothing, the
// caller hears nothing. A missing login and a backend exception are turned into ordinary results
// with an error code and sent through the same done, so the caller has one way to receive
// failures. T therefore needs a default constructor and an error field. The operation text is kept
// as a bare pointer for late answers, so pass a string literal.
template <class T, class Backend>
void BaseGameService::RunCall(const char* operation, const char* logLine, IdentitySource source,
                              ResultCallback<T> onSuccess, ErrorCallback onError,
                              Backend&& backend) {
    // The stage start is traced step by step, so its name line is the first of the numbered ones.
    const bool stageTrace = logLine == nullptr;
    // A null logLine selects the numbered trace, whose text names StartStage outright; another
    // operation passing null would be logged under that name.
    Log::Info(stageTrace ? "Call Service: StartStage  1" : logLine);

    Identity identity;
    // Read before the start event, so a listener that changes the current player does not change
    // who this call acts for. A failure is only remembered here and answered further down, once
    // done exists.
    const bool hasIdentity = ReadIdentity(source, identity);

    // Comes before the refusal check, so listeners hear the start of a call that is then refused
    // for want of a login. It also stands outside the try blocks: an exception from a listener
    // leaves RunCall at once, and the backend is never reached.
    HandleServiceCall();
    if (stageTrace) Log::Info("Call Service: StartStage  2");

    // Shared ownership, because a backend may keep a copy of done after RunCall has returned.
    // Copies of done all point to this one state, so the single-answer rule holds across them.
    auto state = std::make_shared<CallState>();
    // Every answer, refusal and fault passes through here on its way to HandleResult. The service
    // is captured as a plain pointer, so it has to outlive any answer still under way. The two
    // callbacks are moved in, which leaves the parameters unusable for the rest of RunCall.
    ResultCallback<T> done = [this, state, operation, onSuccess = std::move(onSuccess),
                              onError = std::move(onError)](std::shared_ptr<T> result) {
        if (state->completed) {
            Log::Error(fmt::format("Game service: {} answered twice; the second answer is ignored",
                                   operation));
            return;
        }
        // Marked before HandleResult runs, so a second answer given from within the caller's
        // callback is already turned away, and a backend fault after this point is not reported to
        // the caller again.
        state->completed = true;
        // A late answer has no RunCall left on the stack to rethrow for it, so an exception from
        // the callbacks goes straight to whoever delivered the answer.
        if (!state->insideCall) {
            HandleResult(result, onSuccess, onError);
            return;
        }
        try {
            HandleResult(result, onSuccess, onError);
        } catch (...) {
            // The backend sees done return normally and completes its remaining steps; the
            // caller's exception surfaces only after that.
            state->callbackFault = std::current_exception();
        }
    };

    // Only IdentitySource::Current leads here in practice: the stored login and the calls without
    // identity are let through by ReadIdentity. The backend is not run at all.
    if (!hasIdentity) {
        Log::Warning(
            fmt::format("Game service: {} needs a logged-in player; call it after a login has set "
                        "Player::SetCurrentPlayer",
                        operation));
        // The refusal is delivered before RunCall returns, so a caller must be ready for its error
        // callback to run inside the call itself.
        auto refused = std::make_shared<T>();
        refused->error = GameServiceErrorCode::INVALID_LOGIN_TOKEN;
        done(std::move(refused));
    } else {
        // What is caught here comes from the backend's own work, since done keeps the callbacks'
        // exceptions to itself while the call is running. An exception thrown later, from a
        // delayed answer, is not covered.
        try {
            backend(identity, done);
        } catch (...) {
            // Taken as a copy while the exception is still being handled, as CurrentExceptionText
            // requires; both the log line and lastFaultReason_ use it.
            const std::string reason = CurrentExceptionText();
            Log::Error(fmt::format("Game service store fault in {}: {}", operation, reason));
            // A fault after the answer went out (the caller has had its one callback) is only
            // logged.
            if (!state->completed) {
                // Holds the reason only while done runs, so that a later failure cannot be shown
                // with the text of this one. The clearing below is reached even if the caller's
                // callback throws, because done stores that exception instead of passing it on.
                lastFaultReason_ = reason;
                auto failed = std::make_shared<T>();
                failed->error = GameServiceErrorCode::UNKNOW;
                done(std::move(failed));
                lastFaultReason_.clear();
            }
        }
    }
    // From here on an answer counts as late. This has to wait until both branches above are
    // finished, or an exception from a callback would unwind through the backend.
    state->insideCall = false;

    // Marks the return of the backend call, not the arrival of the answer: with a delayed answer,
    // step 3 is logged first. It stands before the rethrow, so the trace is complete even when a
    // callback threw.
    if (stageTrace) Log::Info("Call Service: StartStage  3");
    // Hands the caller back its own exception, now that the backend has finished and the state is
    // settled. Nothing may follow this line that must always run.
    if (state->callbackFault) std::rethrow_exception(state->callbackFault);
}

// Fills in who the call is made for. False means that a player is required and none is logged in,
// and RunCall then answers with INVALID_LOGIN_TOKEN.
bool BaseGameService::ReadIdentity(IdentitySource source, Identity& identity) const {
    switch (source) {
        // The identity keeps its default values, which the lambdas of these calls ignore.
        case IdentitySource::None:
            return true;
        // Succeeds whatever the settings hold: judging the stored pair is left to the backend, so
        // a missing login is not refused here as it is for Current.
        case IdentitySource::Stored:
            identity.playerId = GetPrefsPlayerId();
            identity.loginToken = GetPrefsLoginToken();
            return true;
        // The id and token are copied out of the player object, so the call keeps using them even
        // if the current player is replaced while it runs.
        case IdentitySource::Current: {
            const auto current = player::Player::CurrentPlayer();
            if (current == nullptr) return false;
            identity.playerId = current->Id();
            identity.loginToken = current->LoginToken();
            return true;
        }
    }
    // Reached only for a value without a case above; it counts as no identity, so the call is
    // refused rather than run for nobody.
    return false;
}

// Only announces the start; RunCall is its caller here and fires it once per call, ahead of any
// answer.
void BaseGameService::HandleServiceCall() {
    onServiceStart_.Invoke();
}

// --- accounts ---

void BaseGameService::Register(const std::string& username, const std::string& password,
                               ResultCallback<PlayerResult> onSuccess, ErrorCallback onError) {
    // The lambda may capture the arguments by reference because RunCall runs it before returning
    // and does not keep it; the same holds for the methods below. What a backend needs for a
    // delayed answer has to be kept by the backend itself.
    RunCall<PlayerResult>("Register", "Call Service: Register", IdentitySource::None,
                          std::move(onSuccess), std::move(onError),
                          [&](const Identity&, ResultCallback<PlayerResult> done) {
                              DoRegister(username, password, std::move(done));
                          });
}

void BaseGameService::Login(const std::string& username, const std::string& password,
                            ResultCallback<PlayerResult> onSuccess, ErrorCallback onError) {
    // Needs no identity, since the call is what establishes one. The name and password go to the
    // backend as given, with no check for empty input at this level.
    RunCall<PlayerResult>("Login", "Call Service: Login", IdentitySource::None,
                          std::move(onSuccess), std::move(onError),
                          [&](const Identity&, ResultCallback<PlayerResult> done) {
                              DoLogin(username, password, std::move(done));
                          });
}

void BaseGameService::RegisterOrLogin(const std::string& username, const std::string& password,
                                      ResultCallback<PlayerResult> onSuccess,
                                      ErrorCallback onError) {
    // One call with one answer, handled by its own backend method. It does not chain Register and
    // Login, so the start event fires once and the log shows a single line.
    RunCall<PlayerResult>("RegisterOrLogin", "Call Service: RegisterOrLogin", IdentitySource::None,
                          std::move(onSuccess), std::move(onError),
                          [&](const Identity&, ResultCallback<PlayerResult> done) {
                              DoRegisterOrLogin(username, password, std::move(done));
                          });
}

void BaseGameService::GuestLogin(const std::string& deviceId,
                                 ResultCallback<PlayerResult> onSuccess, ErrorCallback onError) {
    // The device id takes the place of a name and password; the answer has the same type as the
    // other logins, so one success callback can serve them all.
    RunCall<PlayerResult>("GuestLogin", "Call Service: GuestLogin", IdentitySource::None,
                          std::move(onSuccess), std::move(onError),
                          [&](const Identity&, ResultCallback<PlayerResult> done) {
                              DoGuestLogin(deviceId, std::move(done));
                          });
}

void BaseGameService::ValidateLoginToken(bool refreshToken, ResultCallback<PlayerResult> onSuccess,
                                         ErrorCallback onError) {
    // Uses the stored pair rather than the current player, so it can run at startup before any
    // player object exists. refreshToken travels to the backend unchanged.
    RunCall<PlayerResult>("ValidateLoginToken", "Call Service: ValidateLoginToken",
                          IdentitySource::Stored, std::move(onSuccess), std::move(onError),
                          [&](const Identity& who, ResultCallback<PlayerResult> done) {
                              DoValidateLoginToken(who.playerId, who.loginToken, refreshToken,
                                                   std::move(done));
                          });
}

// --- the logged-in player's progress ---

void BaseGameService::SetProfileName(const std::string& profileName,
                                     ResultCallback<PlayerResult> onSuccess,
                                     ErrorCallback onError) {
    // From here on most calls act for the current player, and without one they end in the refusal
    // of RunCall before the backend is asked.
    RunCall<PlayerResult>("SetProfileName", "Call Service: SetProfileName", IdentitySource::Current,
                          std::move(onSuccess), std::move(onError),
                          [&](const Identity& who, ResultCallback<PlayerResult> done) {
                              DoSetProfileName(who.playerId, who.loginToken, profileName,
                                               std::move(done));
                          });
}

// The item and the materials to spend are passed on together, so the backend can treat them as one
// change. Nothing is altered on this side before the answer.
void BaseGameService::LevelUpItem(const std::string& itemId, const ItemAmounts& materials,
                                  ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>(
        "LevelUpItem", "Call Service: LevelUpItem", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<ItemResult> done) {
            DoLevelUpItem(who.playerId, who.loginToken, itemId, materials, std::move(done));
        });
}

// Takes the same arguments and gives the same result type as LevelUpItem, so a mix-up of the two
// compiles; the Do method called in the lambda is what separates them.
void BaseGameService::EvolveItem(const std::string& itemId, const ItemAmounts& materials,
                                 ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>(
        "EvolveItem", "Call Service: EvolveItem", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<ItemResult> done) {
            DoEvolveItem(who.playerId, who.loginToken, itemId, materials, std::move(done));
        });
}

void BaseGameService::SellItems(const ItemAmounts& items, ResultCallback<ItemResult> onSuccess,
                                ErrorCallback onError) {
    // All items go in one request with one answer, so a sale of several stacks succeeds or fails
    // for the caller as a whole.
    RunCall<ItemResult>("SellItems", "Call Service: SellItems", IdentitySource::Current,
                        std::move(onSuccess), std::move(onError),
                        [&](const Identity& who, ResultCallback<ItemResult> done) {
                            DoSellItems(who.playerId, who.loginToken, items, std::move(done));
                        });
}

// Sets the given state instead of switching the present one, so repeating a call with the same
// value asks for the same end state.
void BaseGameService::SetItemLock(const std::string& itemId, bool locked,
                                  ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>(
        "SetItemLock", "Call Service: SetItemLock", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<ItemResult> done) {
            DoSetItemLock(who.playerId, who.loginToken, itemId, locked, std::move(done));
        });
}

// The only call that passes no log line, which is what switches RunCall to the numbered trace.
void BaseGameService::StartStage(const std::string& stageDataId,
                                 ResultCallback<StartStageResult> onSuccess,
                                 ErrorCallback onError) {
    // No name line: the stage start writes its numbered trace instead.
    RunCall<StartStageResult>(
        "StartStage", nullptr, IdentitySource::Current, std::move(onSuccess), std::move(onError),
        [&](const Identity& who, ResultCallback<StartStageResult> done) {
            DoStartStage(who.playerId, who.loginToken, stageDataId, std::move(done));
        });
}

// The battle is identified by its session, not by a stage id. battleResult is 16 bits wide, so a
// larger value is cut at the call: 65537 would arrive as 1. deadCharacters is a plain count passed
// on as given.
void BaseGameService::FinishStage(const std::string& session, uint16_t battleResult,
                                  int deadCharacters, ResultCallback<FinishStageResult> onSuccess,
                                  ErrorCallback onError) {
    RunCall<FinishStageResult>("FinishStage", "Call Service: FinishStage", IdentitySource::Current,
                               std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<FinishStageResult> done) {
                                   DoFinishStage(who.playerId, who.loginToken, session,
                                                 battleResult, deadCharacters, std::move(done));
                               });
}

void BaseGameService::FinishRewardVideo(int amount,
                                        ResultCallback<FinishRewardVideoResult> onSuccess,
                                        ErrorCallback onError) {
    // amount goes to the backend as given; this layer sets no limit of its own.
    RunCall<FinishRewardVideoResult>(
        "FinishRewardVideo", "Call Service: FinishRewardVideo", IdentitySource::Current,
        std::move(onSuccess), std::move(onError),
        [&](const Identity& who, ResultCallback<FinishRewardVideoResult> done) {
            DoFinishRewardVideo(who.playerId, who.loginToken, amount, std::move(done));
        });
}

// Takes no session or stage, so the backend has only the player's identity from which to find what
// to revive and what it costs.
void BaseGameService::ReviveCharacters(ResultCallback<CurrencyResult> onSuccess,
                                       ErrorCallback onError) {
    RunCall<CurrencyResult>("ReviveCharacters", "Call Service: ReviveCharacters",
                            IdentitySource::Current, std::move(onSuccess), std::move(onError),
                            [&](const Identity& who, ResultCallback<CurrencyResult> done) {
                                DoReviveCharacters(who.playerId, who.loginToken, std::move(done));
                            });
}

void BaseGameService::RewardVideo2(ResultCallback<CurrencyResult> onSuccess,
                                   ErrorCallback onError) {
    // Unlike FinishRewardVideo it carries no amount and answers with a CurrencyResult, so the two
    // cannot share a success callback.
    RunCall<CurrencyResult>("RewardVideo2", "Call Service: RewardVideo2", IdentitySource::Current,
                            std::move(onSuccess), std::move(onError),
                            [&](const Identity& who, ResultCallback<CurrencyResult> done) {
                                DoRewardVideo2(who.playerId, who.loginToken, std::move(done));
                            });
}

// Chooses among formations by name and answers with a PlayerResult, while SetFormation changes the
// contents of one and answers with a formation list.
void BaseGameService::SelectFormation(const std::string& formationName,
                                      ResultCallback<PlayerResult> onSuccess,
                                      ErrorCallback onError) {
    RunCall<PlayerResult>("SelectFormation", "Call Service: SelectFormation",
                          IdentitySource::Current, std::move(onSuccess), std::move(onError),
                          [&](const Identity& who, ResultCallback<PlayerResult> done) {
                              DoSelectFormation(who.playerId, who.loginToken, formationName,
                                                std::move(done));
                          });
}

// Three neighbouring parameters are strings, so swapped arguments compile without a warning: the
// character comes first, then the equipment, then the position.
void BaseGameService::EquipItem(const std::string& characterId, const std::string& equipmentId,
                                const std::string& equipPosition,
                                ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>("EquipItem", "Call Service: EquipItem", IdentitySource::Current,
                        std::move(onSuccess), std::move(onError),
                        [&](const Identity& who, ResultCallback<ItemResult> done) {
                            DoEquipItem(who.playerId, who.loginToken, characterId, equipmentId,
                                        equipPosition, std::move(done));
                        });
}

// Only the equipment is named; who wears it and in which position is for the backend to look up.
void BaseGameService::UnEquipItem(const std::string& equipmentId,
                                  ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>(
        "UnEquipItem", "Call Service: UnEquipItem", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<ItemResult> done) {
            DoUnEquipItem(who.playerId, who.loginToken, equipmentId, std::move(done));
        });
}

// packIndex selects a pack within the box and is not compared with the number of packs here.
void BaseGameService::OpenLootBox(const std::string& lootBoxDataId, int packIndex,
                                  ResultCallback<ItemResult> onSuccess, ErrorCallback onError) {
    RunCall<ItemResult>(
        "OpenLootBox", "Call Service: OpenLootBox", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<ItemResult> done) {
            DoOpenLootBox(who.playerId, who.loginToken, lootBoxDataId, packIndex, std::move(done));
        });
}

// The two package grants log other names than their own; the log keeps them as they are.
void BaseGameService::OpenIapPackage_iOS(const std::string& iapPackageDataId,
                                         const std::string& receipt,
                                         ResultCallback<ItemResult> onSuccess,
                                         ErrorCallback onError) {
    // The start line spells the name OpenIAPPackage_iOS, while warnings and errors use the
    // operation text OpenIapPackage_iOS; a case-sensitive log search needs both.
    RunCall<ItemResult>("OpenIapPackage_iOS", "Call Service: OpenIAPPackage_iOS",
                        IdentitySource::Current, std::move(onSuccess), std::move(onError),
                        [&](const Identity& who, ResultCallback<ItemResult> done) {
                            DoOpenIapPackage_iOS(who.playerId, who.loginToken, iapPackageDataId,
                                                 receipt, std::move(done));
                        });
}

void BaseGameService::OpenIapPackage_Android(const std::string& iapPackageDataId,
                                             const std::string& data, const std::string& signature,
                                             ResultCallback<ItemResult> onSuccess,
                                             ErrorCallback onError) {
    // The purchase comes as data with a separate signature, where the iOS call has a single
    // receipt. Both are strings, so their order matters: data first.
    RunCall<ItemResult>("OpenIapPackage_Android", "Call Service: DoOpenIAPPackage_Android",
                        IdentitySource::Current, std::move(onSuccess), std::move(onError),
                        [&](const Identity& who, ResultCallback<ItemResult> done) {
                            DoOpenIapPackage_Android(who.playerId, who.loginToken, iapPackageDataId,
                                                     data, signature, std::move(done));
                        });
}

// --- list reads ---

void BaseGameService::GetAuthList(ResultCallback<AuthListResult> onSuccess, ErrorCallback onError) {
    // The list reads take no arguments beyond the identity that RunCall supplies, and each has its
    // own result type.
    RunCall<AuthListResult>("GetAuthList", "Call Service: GetAuthList", IdentitySource::Current,
                            std::move(onSuccess), std::move(onError),
                            [&](const Identity& who, ResultCallback<AuthListResult> done) {
                                DoGetAuthList(who.playerId, who.loginToken, std::move(done));
                            });
}

void BaseGameService::GetItemList(ResultCallback<ItemListResult> onSuccess, ErrorCallback onError) {
    // The answer goes to the caller's callback; this method itself stores nothing.
    RunCall<ItemListResult>("GetItemList", "Call Service: GetItemList", IdentitySource::Current,
                            std::move(onSuccess), std::move(onError),
                            [&](const Identity& who, ResultCallback<ItemListResult> done) {
                                DoGetItemList(who.playerId, who.loginToken, std::move(done));
                            });
}

void BaseGameService::GetCurrencyList(ResultCallback<CurrencyListResult> onSuccess,
                                      ErrorCallback onError) {
    // Kept apart from the stamina read below, so a screen that needs both sends two calls and has
    // to cope with one of them failing.
    RunCall<CurrencyListResult>("GetCurrencyList", "Call Service: GetCurrencyList",
                                IdentitySource::Current, std::move(onSuccess), std::move(onError),
                                [&](const Identity& who, ResultCallback<CurrencyListResult> done) {
                                    DoGetCurrencyList(who.playerId, who.loginToken,
                                                      std::move(done));
                                });
}

void BaseGameService::GetStaminaList(ResultCallback<StaminaListResult> onSuccess,
                                     ErrorCallback onError) {
    RunCall<StaminaListResult>("GetStaminaList", "Call Service: GetStaminaList",
                               IdentitySource::Current, std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<StaminaListResult> done) {
                                   DoGetStaminaList(who.playerId, who.loginToken, std::move(done));
                               });
}

void BaseGameService::GetFormationList(ResultCallback<FormationListResult> onSuccess,
                                       ErrorCallback onError) {
    // Answers with the same type as SetFormation, so one callback can redraw the formations after
    // a read and after a change.
    RunCall<FormationListResult>(
        "GetFormationList", "Call Service: GetFormationList", IdentitySource::Current,
        std::move(onSuccess), std::move(onError),
        [&](const Identity& who, ResultCallback<FormationListResult> done) {
            DoGetFormationList(who.playerId, who.loginToken, std::move(done));
        });
}

// characterId and formationName are both strings, so a swap compiles; the character comes first.
// position is passed on without a range check at this level.
void BaseGameService::SetFormation(const std::string& characterId, const std::string& formationName,
                                   int position, ResultCallback<FormationListResult> onSuccess,
                                   ErrorCallback onError) {
    RunCall<FormationListResult>(
        "SetFormation", "Call Service: SetFormation", IdentitySource::Current, std::move(onSuccess),
        std::move(onError), [&](const Identity& who, ResultCallback<FormationListResult> done) {
            DoSetFormation(who.playerId, who.loginToken, characterId, formationName, position,
                           std::move(done));
        });
}

void BaseGameService::GetUnlockItemList(ResultCallback<UnlockItemListResult> onSuccess,
                                        ErrorCallback onError) {
    RunCall<UnlockItemListResult>(
        "GetUnlockItemList", "Call Service: GetUnlockItemList", IdentitySource::Current,
        std::move(onSuccess), std::move(onError),
        [&](const Identity& who, ResultCallback<UnlockItemListResult> done) {
            DoGetUnlockItemList(who.playerId, who.loginToken, std::move(done));
        });
}

void BaseGameService::GetClearStageList(ResultCallback<ClearStageListResult> onSuccess,
                                        ErrorCallback onError) {
    // Clear records are also what the star chest counts its stars from, so that count is only as
    // current as the records the player holds.
    RunCall<ClearStageListResult>(
        "GetClearStageList", "Call Service: GetClearStageList", IdentitySource::Current,
        std::move(onSuccess), std::move(onError),
        [&](const Identity& who, ResultCallback<ClearStageListResult> done) {
            DoGetClearStageList(who.playerId, who.loginToken, std::move(done));
        });
}

void BaseGameService::GetAvailableLootBoxList(ResultCallback<AvailableLootBoxListResult> onSuccess,
                                              ErrorCallback onError) {
    // Runs without identity, so the list can be read before a login; the backend receives nothing
    // but the callback and cannot tell who is asking.
    RunCall<AvailableLootBoxListResult>(
        "GetAvailableLootBoxList", "Call Service: GetAvailableLootBoxList", IdentitySource::None,
        std::move(onSuccess), std::move(onError),
        [&](const Identity&, ResultCallback<AvailableLootBoxListResult> done) {
            DoGetAvailableLootBoxList(std::move(done));
        });
}

void BaseGameService::GetAvailableIapPackageList(
    ResultCallback<AvailableIapPackageListResult> onSuccess, ErrorCallback onError) {
    // Like the loot box list, it needs no logged-in player; buying from it does, because both
    // package grants use the current player.
    RunCall<AvailableIapPackageListResult>(
        "GetAvailableIapPackageList", "Call Service: GetAvailableIapPackageList",
        IdentitySource::None, std::move(onSuccess), std::move(onError),
        [&](const Identity&, ResultCallback<AvailableIapPackageListResult> done) {
            DoGetAvailableIapPackageList(std::move(done));
        });
}

// --- other players (their log lines name the calls differently; the log keeps them) ---

void BaseGameService::GetHelperList(ResultCallback<FriendListResult> onSuccess,
                                    ErrorCallback onError) {
    // The start line says GetRandomPlayerList, but a refusal or fault of the same call is logged
    // as GetHelperList.
    RunCall<FriendListResult>("GetHelperList", "Call Service: GetRandomPlayerList",
                              IdentitySource::Current, std::move(onSuccess), std::move(onError),
                              [&](const Identity& who, ResultCallback<FriendListResult> done) {
                                  DoGetHelperList(who.playerId, who.loginToken, std::move(done));
                              });
}

void BaseGameService::GetFriendList(ResultCallback<FriendListResult> onSuccess,
                                    ErrorCallback onError) {
    // The four player lists share one result type, so only the Do method in the lambda decides
    // which list is returned.
    RunCall<FriendListResult>("GetFriendList", "Call Service: GetFriendList",
                              IdentitySource::Current, std::move(onSuccess), std::move(onError),
                              [&](const Identity& who, ResultCallback<FriendListResult> done) {
                                  DoGetFriendList(who.playerId, who.loginToken, std::move(done));
                              });
}

void BaseGameService::GetFriendRequestList(ResultCallback<FriendListResult> onSuccess,
                                           ErrorCallback onError) {
    // The counterpart of GetSentFriendRequestList, with the same result type; exchanging the two
    // compiles and shows the wrong side's requests.
    RunCall<FriendListResult>("GetFriendRequestList", "Call Service: GetFriendRequestList",
                              IdentitySource::Current, std::move(onSuccess), std::move(onError),
                              [&](const Identity& who, ResultCallback<FriendListResult> done) {
                                  DoGetFriendRequestList(who.playerId, who.loginToken,
                                                         std::move(done));
                              });
}

void BaseGameService::GetSentFriendRequestList(ResultCallback<FriendListResult> onSuccess,
                                               ErrorCallback onError) {
    RunCall<FriendListResult>("GetSentFriendRequestList", "Call Service: GetSentFriendRequestList",
                              IdentitySource::Current, std::move(onSuccess), std::move(onError),
                              [&](const Identity& who, ResultCallback<FriendListResult> done) {
                                  DoGetSentFriendRequestList(who.playerId, who.loginToken,
                                                             std::move(done));
                              });
}

void BaseGameService::FriendRequest(const std::string& targetPlayerId,
                                    ResultCallback<GameServiceResult> onSuccess,
                                    ErrorCallback onError) {
    // The friend actions answer with a plain GameServiceResult instead of a FriendListResult, so a
    // view that shows a list has to read it again after success.
    RunCall<GameServiceResult>("FriendRequest", "Call Service: SendFriendRequest",
                               IdentitySource::Current, std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<GameServiceResult> done) {
                                   DoFriendRequest(who.playerId, who.loginToken, targetPlayerId,
                                                   std::move(done));
                               });
}

void BaseGameService::FriendAccept(const std::string& targetPlayerId,
                                   ResultCallback<GameServiceResult> onSuccess,
                                   ErrorCallback onError) {
    // targetPlayerId is the other player; the one who accepts is always the current player, taken
    // from the identity.
    RunCall<GameServiceResult>("FriendAccept", "Call Service: SendFriendAccept",
                               IdentitySource::Current, std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<GameServiceResult> done) {
                                   DoFriendAccept(who.playerId, who.loginToken, targetPlayerId,
                                                  std::move(done));
                               });
}

void BaseGameService::FriendDecline(const std::string& targetPlayerId,
                                    ResultCallback<GameServiceResult> onSuccess,
                                    ErrorCallback onError) {
    RunCall<GameServiceResult>("FriendDecline", "Call Service: SendFriendDecline",
                               IdentitySource::Current, std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<GameServiceResult> done) {
                                   DoFriendDecline(who.playerId, who.loginToken, targetPlayerId,
                                                   std::move(done));
                               });
}

void BaseGameService::FriendDelete(const std::string& targetPlayerId,
                                   ResultCallback<GameServiceResult> onSuccess,
                                   ErrorCallback onError) {
    // Logged at the start as SendFriendDelete, but under the operation name FriendDelete if it
    // fails.
    RunCall<GameServiceResult>("FriendDelete", "Call Service: SendFriendDelete",
                               IdentitySource::Current, std::move(onSuccess), std::move(onError),
                               [&](const Identity& who, ResultCallback<GameServiceResult> done) {
                                   DoFriendDelete(who.playerId, who.loginToken, targetPlayerId,
                                                  std::move(done));
                               });
}

// --- the stored login ---

void BaseGameService::SetPrefsLogin(const std::string& playerId, const std::string& loginToken) {
    // The battle options belong to the player who chose them, not to the device.
    if (GetPrefsPlayerId() != playerId) {
        // The comparison needs the old id, so this comes before the new one is written. With p1
        // stored, a new token for p1 keeps both options, while a login as p2 removes them.
        engine::Settings::DeleteKey(Consts::KeyIsAutoPlay);
        engine::Settings::DeleteKey(Consts::KeyIsSpeedMultiply);
    }
    engine::Settings::SetString(Consts::KeyPlayerId, playerId);
    engine::Settings::SetString(Consts::KeyLoginToken, loginToken);
    // One save after all the changes, so the id, its token and the removed options are written out
    // together.
    engine::Settings::Save();
}

std::string BaseGameService::GetPrefsPlayerId() const {
    return engine::Settings::GetString(Consts::KeyPlayerId);
}

// Returns the stored token, which can differ from that of the current player; only the Stored
// identity source reads it for a call.
std::string BaseGameService::GetPrefsLoginToken() const {
    return engine::Settings::GetString(Consts::KeyLoginToken);
}

// Entirely local: no backend call, no log line and no start event. The tables and the stored login
// are dealt with first, so the callback already sees the logged-out state. The callback is
// optional, and the test is needed because calling an empty std::function throws.
void BaseGameService::Logout(std::function<void()> onLogout) {
    player::ClearTablesOnLogout();
    SetPrefsLogin("", "");
    if (onLogout) onLogout();
}

// --- service time ---

void BaseGameService::Update() {
    // Unscaled, so that a paused battle (time scale 0) keeps the clock fresh.
    updateTimeCounter_ -= GetWorld().Time().unscaledDeltaTime;
    if (updateTimeCounter_ <= 0) {
        // Set before the request goes out, so a failing or slow answer does not cause a new
        // request on each frame. The counter restarts at the full interval, and any overshoot is
        // dropped.
        updateTimeCounter_ = kServiceTimeRefreshSeconds;
        GetServiceTime();
    }
}

// Bypasses RunCall, so the regular refresh neither fires the start event nor fills the log. The
// try covers only the request and an answer given during it, not one that arrives later.
void BaseGameService::GetServiceTime() {
    try {
        DoGetServiceTime([this](std::shared_ptr<ServiceTimeResult> result) {
            // A refused answer carries no time: taking its 0 would put the service's "now" at
            // year 1 and the stamina view would count from there. Keep the last offset instead.
            if (result == nullptr || !result->Success()) return;
            // The offset is service time minus device time, read when the answer arrives: 5000
            // against 4940 gives 60, and a device clock that runs ahead gives a negative value.
            // The time the answer spent travelling is therefore part of it.
            SetServiceTimeOffset(result->serviceTime - player::ServiceClock::DeviceTime());
        });
    } catch (...) {
        // Runs from the frame loop, where nobody could answer an exception; the next refresh
        // tries again.
        Log::Error(
            fmt::format("Game service store fault in GetServiceTime: {}", CurrentExceptionText()));
    }
}

// Keeps the service's own copy and the shared clock equal; change the offset only through here, or
// the two drift apart.
void BaseGameService::SetServiceTimeOffset(int64_t offset) {
    serviceTimeOffset_ = offset;
    player::ServiceClock::SetServiceTimeOffset(offset);
}

namespace {
// Reachable only through Current and SetCurrent, because it is local to this file.
engine::Ref<BaseGameService> gCurrentService;
}  // namespace

BaseGameService* BaseGameService::Current() { return gCurrentService.Get(); }

// Replaces the service for later lookups only: calls already under way hold a pointer to the
// service they were made on and still answer through it.
void BaseGameService::SetCurrent(BaseGameService* service) { gCurrentService = service; }

}  // namespace vantorra::service
