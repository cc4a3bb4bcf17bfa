// SocialSdk: our stand-in for a social network SDK. The game only starts it, waits for it to be
// ready and logs one purchase analytics event, so the stand-in logs those and reports ready on
// the frame after it was started, as a real SDK answers later than the call that started it.
#pragma once

#include <functional>
#include <string>

namespace vantorra::engine {
class Component;
}

namespace vantorra::app {

class SocialSdk {
public:
    // Runs onReady on the next frame, on a routine of `host` (nothing when the host is gone).
    static void Initialise(engine::Component& host, std::function<void()> onReady);
    static bool IsInitialised();
    // An analytics event for a purchase; an empty currency means none was given.
    static void LogPurchase(float amount, const std::string& currency);
    static void Reset();
};

}  // namespace vantorra::app
