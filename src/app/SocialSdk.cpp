// Social network stand-in: log lines and a next-frame ready callback.
#include "app/SocialSdk.h"

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace vantorra::app {

namespace {
// Starting hands a routine to the host component. One frame later that routine sets this shared
// flag, logs and then calls back, so IsInitialised already answers true inside the callback. The
// flag belongs to the process rather than to a host, and stays set until Reset.
bool initialised = false;

engine::Routine ReportReady(std::function<void()> onReady) {
    co_await engine::NextFrame();
    initialised = true;
    engine::Log::Info("[SOCIAL_SDK]: Ready");
    // Callers may pass no callback; calling an empty std::function would throw.
    if (onReady) onReady();
}
}  // namespace

void SocialSdk::Initialise(engine::Component& host, std::function<void()> onReady) {
    engine::Log::Info("[SOCIAL_SDK]: Initialising");
    host.StartRoutine(ReportReady(std::move(onReady)));
}

bool SocialSdk::IsInitialised() {
    return initialised;
}

void SocialSdk::LogPurchase(float amount, const std::string& currency) {
    engine::Log::Info(
        fmt::format("[SOCIAL_SDK]: Purchase event, amount {}, currency \"{}\"", amount, currency));
}

void SocialSdk::Reset() {
    initialised = false;
}

}  // namespace vantorra::app
