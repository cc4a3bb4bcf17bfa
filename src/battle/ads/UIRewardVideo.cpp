// The rewarded video panel and its ad's events.
#include "battle/ads/UIRewardVideo.h"

#include "battle/ads/MobileAds.h"
#include "battle/ads/RewardVideoManager.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::battle::ads {

// Copies the stored ids into the public fields before the base class wakes. idAdReward and
// testDeviceId are read again for each ad, so a value set between Awake and Start reaches the
// first ad, and a later one only the next.
void UIRewardVideo::Awake() {
    const AdSettings settings = AdSettings::Load();
    idAdReward = settings.idAdReward;
    idAdBanner = settings.idAdBanner;
    idAdInterstitial = settings.idAdInterstitial;
    testDeviceId = settings.testDeviceId;
    UIBase::Awake();
}

void UIRewardVideo::Start() { CreateAndLoadRewardedAd(); }

// The ad's handlers capture a bare this, so they are taken off before the panel goes. Without an
// ad there is nothing to undo.
void UIRewardVideo::OnDestroy() {
    if (FullScreenAd* ad = rewardedAd_.Get()) {
        for (auto* event : {&ad->onAdLoaded, &ad->onAdOpening, &ad->onUserEarnedReward,
                            &ad->onAdClosed}) {
            event->RemoveAll(this);
        }
        // The two failure events carry a message, so their type differs and they cannot join the
        // list above.
        ad->onAdFailedToLoad.RemoveAll(this);
        ad->onAdFailedToShow.RemoveAll(this);
        GetWorld().Destroy(ad->Owner());
    }
}

// Show can run many times, also after a reward, so the handler is removed before it is added.
// Three calls still leave one handler, and one tap plays one ad.
void UIRewardVideo::Show() {
    UIBase::Show();
    if (engine::Button* button = buttonRewardVideo.Get()) {
        button->OnClick().Remove(this, "OnClickRewardVideo");
        button->OnClick().Add(this, "OnClickRewardVideo", [this] { OnClickRewardVideo(); });
    }
}

void UIRewardVideo::OnClickRewardVideo() {
    // Before the first ad has loaded (or after a failed load) the tap does nothing at all.
    FullScreenAd* ad = rewardedAd_.Get();
    if (ad != nullptr && ad->IsLoaded()) ad->Show();
}

void UIRewardVideo::CreateAndLoadRewardedAd() {
    if (FullScreenAd* previous = rewardedAd_.Get()) GetWorld().Destroy(previous->Owner());
    FullScreenAd* ad = FullScreenAd::Create(GetWorld(), FullScreenAd::Kind::Rewarded, idAdReward);
    // The ad is stored and its handlers are in place before LoadAd, so an event raised during that
    // call already finds them.
    rewardedAd_ = ad;
    ad->onAdLoaded.Add(this, "HandleRewardedAdLoaded", [this] { HandleRewardedAdLoaded(); });
    ad->onAdFailedToLoad.Add(this, "HandleRewardedAdFailedToLoad", [this](std::string message) {
        HandleRewardedAdFailedToLoad(message);
    });
    ad->onAdOpening.Add(this, "HandleRewardedAdOpening", [this] { HandleRewardedAdOpening(); });
    ad->onAdFailedToShow.Add(this, "HandleRewardedAdFailedToShow", [this](std::string message) {
        HandleRewardedAdFailedToShow(message);
    });
    ad->onUserEarnedReward.Add(this, "HandleUserEarnedReward", [this] { HandleUserEarnedReward(); });
    ad->onAdClosed.Add(this, "HandleRewardedAdClosed", [this] { HandleRewardedAdClosed(); });
    ad->LoadAd(AdRequest::WithTestDevices(testDeviceId));
}

void UIRewardVideo::HandleRewardedAdLoaded() {
    engine::Log::Info("HandleRewardedAdLoaded event received");
}

void UIRewardVideo::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void UIRewardVideo::HandleRewardedAdOpening() {
    engine::Log::Info("HandleRewardedAdOpening event received");
}

void UIRewardVideo::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void UIRewardVideo::HandleUserEarnedReward() {
    BaseRewardVideoManager* manager = Manager();
    if (manager == nullptr) return;
    // The grant may finish after this panel is destroyed. The callback therefore holds a Ref and
    // shows the panel only if it still exists.
    engine::Ref<UIRewardVideo> self(this);
    manager->RewardVideo([self] {
        if (UIRewardVideo* view = self.Get()) view->Show();
    });
}

void UIRewardVideo::HandleRewardedAdClosed() {
    engine::Log::Info("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
}

// Looks the manager up on first need and keeps it. While none is found each call searches again,
// but the warning is logged once.
BaseRewardVideoManager* UIRewardVideo::Manager() {
    if (!manager_) manager_ = GetWorld().FindObjectOfType<BaseRewardVideoManager>();
    if (!manager_ && !loggedMissingManager_) {
        loggedMissingManager_ = true;
        engine::Log::Warning("`RewardVideoManager` has not been set: the reward is not granted");
    }
    return manager_.Get();
}

}  // namespace vantorra::battle::ads
