// UIRewardVideo: the panel with the button that plays a rewarded video; it keeps one ad loaded,
// loads the next one after each close and asks the reward video manager for the grant.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "ui/UIBase.h"

namespace vantorra::battle::ads {

class BaseRewardVideoManager;
class FullScreenAd;

class UIRewardVideo : public ui::UIBase {
public:
    // Filled from the stored ad settings when the view is made; set them after that to override.
    std::string idAdReward;
    std::string idAdBanner;
    std::string idAdInterstitial;
    std::string testDeviceId;
    engine::Ref<engine::Button> buttonRewardVideo;

    void Show() override;
    void OnClickRewardVideo();
    void CreateAndLoadRewardedAd();
    FullScreenAd* RewardedAd() const { return rewardedAd_.Get(); }

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    BaseRewardVideoManager* Manager();

    engine::Ref<FullScreenAd> rewardedAd_;
    engine::Ref<BaseRewardVideoManager> manager_;
    bool loggedMissingManager_ = false;
};

}  // namespace vantorra::battle::ads
