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

struct BaseGameService::CallState {
    bool completed = false;
    // While the public call is still on the stack, an exception from the caller's callbacks is
    // held here instead of unwinding through the backend (which would take it for its own fault).
    bool insideCall = true;
    std::exception_ptr callbackFault;
};

namespace {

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

template <class T, class Backend>
void BaseGameService::RunCall(const char* operation, const char* logLine, IdentitySource source,
                              ResultRoute<T> route, ResultCallback<T> onSuccess,
                              ErrorCallback onError, Backend&& backend) {
    // The stage start is traced step by step, so its name line is the first of the numbered ones.
    const bool stageTrace = logLine == nullptr;
    Log::Info(stageTrace ? "Call Service: StartStage  1" : logLine);

    Identity identity;
    const bool hasIdentity = ReadIdentity(source, identity);

    HandleServiceCall();
    if (stageTrace) Log::Info("Call Service: StartStage  2");

    // The router is read when the answer comes, the same moment the caller's callback runs.
    // The lambda keeps where the router is kept, not the service: GCC's vptr sanitizer checks the
    // closure instead of the service when a member is reached through a captured pointer here,
    // and halts the run.
    ResultRouter* const* routerSlot = &resultRouter_;
    std::function<void(const T&)> toRouter = [routerSlot, route](const T& result) {
        if (ResultRouter* router = *routerSlot; router != nullptr) (router->*route)(result);
    };
    auto state = std::make_shared<CallState>();
    ResultCallback<T> done = [this, state, operation, onSuccess = std::move(onSuccess),
                              onError = std::move(onError),
                              toRouter = std::move(toRouter)](std::shared_ptr<T> result) {
        if (state->completed) {
            Log::Error(fmt::format("Game service: {} answered twice; the second answer is ignored",
                                   operation));
            return;
        }
        state->completed = true;
        if (!state->insideCall) {
            HandleResult(result, onSuccess, onError, toRouter);
            return;
        }
        try {
            HandleResult(result, onSuccess, onError, toRouter);
        } catch (...) {
            state->callbackFault = std::current_exception();
        }
    };

    if (!hasIdentity) {
        Log::Warning(
            fmt::format("Game service: {} needs a logged-in player; call it after a login has set "
                        "Player::SetCurrentPlayer",
                        operation));
        auto refused = std::make_shared<T>();
        refused->error = GameServiceErrorCode::INVALID_LOGIN_TOKEN;
        done(std::move(refused));
    } else {
        try {
            backend(identity, done);
        } catch (...) {
            const std::string reason = CurrentExceptionText();
            Log::Error(fmt::format("Game service store fault in {}: {}", operation, reason));
            // A fault after the answer went out (the caller has had its one callback) is only
            // logged.
            if (!state->completed) {
                lastFaultReason_ = reason;
                auto failed = std::make_shared<T>();
                failed->error = GameServiceErrorCode::UNKNOW;
                done(std::move(failed));
                lastFaultReason_.clear();
            }
        }
    }
    state->insideCall = false;

    if (stageTrace) Log::Info("Call Service: StartStage  3");
    if (state->callbackFault) std::rethrow_exception(state->callbackFault);
}

bool BaseGameService::ReadIdentity(IdentitySource source, Identity& identity) const {
    switch (source) {
        case IdentitySource::None:
            return true;
        case IdentitySource::Stored:
            identity.playerId = GetPrefsPlayerId();
            identity.loginToken = GetPrefsLoginToken();
            return true;
        case IdentitySource::Current: {
            const auto current = player::Player::CurrentPlayer();
            if (current == nullptr) return false;
            identity.playerId = current->Id();
            identity.loginToken = current->LoginToken();
            return true;
        }
    }
    return false;
}

void BaseGameService::HandleServiceCall() {
    onServiceStart_.Invoke();
}

// --- the operations: each public call runs its backend slot through RunCall ---

#define VANTORRA_SERVICE_CALL_BODY(Name, Who, Result, Route, LogLine, Summary, Args)             \
    void BaseGameService::Name(                                                                  \
        VANTORRA_FOR_ARGS(VANTORRA_ARG_PARAM, Args) ResultCallback<Result> onSuccess,            \
        ErrorCallback onError) {                                                                 \
        RunCall<Result>(#Name, LogLine, IdentitySource::Who, &ResultRouter::Route,               \
                        std::move(onSuccess), std::move(onError),                                \
                        [&]([[maybe_unused]] const Identity& who, ResultCallback<Result> done) { \
                            Do##Name(VANTORRA_IDENTITY_ARGS_##Who VANTORRA_FOR_ARGS(             \
                                VANTORRA_ARG_NAME, Args) std::move(done));                       \
                        });                                                                      \
    }
VANTORRA_SERVICE_OPERATIONS(VANTORRA_SERVICE_CALL_BODY)
#undef VANTORRA_SERVICE_CALL_BODY

// --- the stored login ---

void BaseGameService::SetPrefsLogin(const std::string& playerId, const std::string& loginToken) {
    // The battle options belong to the player who chose them, not to the device.
    if (GetPrefsPlayerId() != playerId) {
        engine::Settings::DeleteKey(Consts::KeyIsAutoPlay);
        engine::Settings::DeleteKey(Consts::KeyIsSpeedMultiply);
        engine::Settings::DeleteKey(Consts::KeyAutoPolicy);
    }
    engine::Settings::SetString(Consts::KeyPlayerId, playerId);
    engine::Settings::SetString(Consts::KeyLoginToken, loginToken);
    engine::Settings::Save();
}

std::string BaseGameService::GetPrefsPlayerId() const {
    return engine::Settings::GetString(Consts::KeyPlayerId);
}

std::string BaseGameService::GetPrefsLoginToken() const {
    return engine::Settings::GetString(Consts::KeyLoginToken);
}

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
        updateTimeCounter_ = kServiceTimeRefreshSeconds;
        GetServiceTime();
    }
}

void BaseGameService::GetServiceTime() {
    try {
        DoGetServiceTime([this](std::shared_ptr<ServiceTimeResult> result) {
            // A refused answer carries no time: taking its 0 would put the service's "now" at
            // year 1 and the stamina view would count from there. Keep the last offset instead.
            if (result == nullptr || !result->Success()) return;
            SetServiceTimeOffset(result->serviceTime - player::ServiceClock::DeviceTime());
        });
    } catch (...) {
        // Runs from the frame loop, where nobody could answer an exception; the next refresh
        // tries again.
        Log::Error(
            fmt::format("Game service store fault in GetServiceTime: {}", CurrentExceptionText()));
    }
}

void BaseGameService::SetServiceTimeOffset(int64_t offset) {
    serviceTimeOffset_ = offset;
    player::ServiceClock::SetServiceTimeOffset(offset);
}

namespace {
engine::Ref<BaseGameService> gCurrentService;
}  // namespace

BaseGameService* BaseGameService::Current() { return gCurrentService.Get(); }

void BaseGameService::SetCurrent(BaseGameService* service) { gCurrentService = service; }

}  // namespace vantorra::service
