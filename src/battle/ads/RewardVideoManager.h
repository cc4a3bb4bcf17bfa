// The reward for watching a rewarded video: the service grant and the local hard currency raise.
// The video itself is UIRewardVideo; the ads stand-in is MobileAds.h.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace vantorra::battle::ads {

class BaseRewardVideoManager : public engine::Component {
public:
    using ErrorAction = std::function<void()>;
    // What the service grants per video; shown at once, before any list reload.
    static constexpr int kRewardVideoHardCurrency = 200;

    // Asks the service for the grant; on an error shows the error dialog, then `onError`.
    virtual void RewardVideo(ErrorAction onError = {});
    virtual void OnRewardVideo();
};

class RewardVideoManager final : public BaseRewardVideoManager {
public:
    static constexpr int kFinishRewardVideoAmount = 1000;

    static RewardVideoManager* Singleton();
    void OnRewardVideo() override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vantorra::battle::ads
