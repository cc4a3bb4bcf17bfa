// Our stand-in for a mobile ads SDK: full-screen ads (rewarded videos and interstitials) drawn as
// an overlay with a close control, and a banner strip at the bottom of the screen. The game's ad
// flows (UIRewardVideo, ShowAdsManager) only use what a real SDK would offer, so a platform SDK
// can replace this file pair without touching them.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantorra::engine {
class Text;
class World;
}  // namespace vantorra::engine

namespace vantorra::battle::ads {

// The marker a request lists to get test ads on the simulator.
inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

// The ad unit ids and the test device id, kept in the stored settings so that a build (or a
// tester) can point the game at other units without a rebuild.
struct AdSettings {
    static constexpr const char* AD_REWARD_ID = "AD_REWARD_ID";
    static constexpr const char* AD_BANNER_ID = "AD_BANNER_ID";
    static constexpr const char* AD_INTERSTITIAL_ID = "AD_INTERSTITIAL_ID";
    static constexpr const char* AD_TEST_DEVICE_ID = "AD_TEST_DEVICE_ID";

    std::string idAdReward;
    std::string idAdBanner;
    std::string idAdInterstitial;
    std::string testDeviceId;

    // Missing keys give the stand-in's test units and no interstitial unit.
    static AdSettings Load();
    void Store() const;
};

struct AdRequest {
    std::vector<std::string> testDevices;
    // The simulator marker and the given device (skipped when empty).
    static AdRequest WithTestDevices(const std::string& testDeviceId);
};

// Timings of the stand-in, in real seconds (ads do not stop while the battle is paused).
struct AdTimings {
    static float& LoadSeconds();   // from LoadAd to loaded (1 by default)
    static float& VideoSeconds();  // how long a rewarded video plays before the reward (3)
};

// A rewarded video or an interstitial. Lives on its own object; destroy the object to drop it.
// Loading fails when the ad unit id is empty, as a real SDK refuses an unknown unit.
class FullScreenAd : public engine::Component {
public:
    enum class Kind { Rewarded, Interstitial };

    static FullScreenAd* Create(engine::World& world, Kind kind, std::string adUnitId);

    engine::Event<> onAdLoaded;
    engine::Event<std::string> onAdFailedToLoad;
    engine::Event<> onAdOpening;
    engine::Event<std::string> onAdFailedToShow;
    engine::Event<> onUserEarnedReward;
    engine::Event<> onAdClosed;

    Kind GetKind() const { return kind_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    const AdRequest& Request() const { return request_; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsShowing() const { return state_ == State::Showing; }
    void Show();
    // The overlay's close control; also what a test taps.
    void Close();
    engine::GameObject* Overlay() const { return overlay_.Get(); }

    // The overlay's root object name, for tests and scripts.
    static constexpr const char* kOverlayName = "FullScreenAd";

protected:
    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Made, Loading, Loaded, FailedToLoad, Showing, Closed };
    void BuildOverlay();

    Kind kind_ = Kind::Rewarded;
    std::string adUnitId_;
    AdRequest request_;
    State state_ = State::Made;
    float elapsed_ = 0;
    bool rewarded_ = false;
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::Text> countdown_;
};

// A banner of the standard size (320x50) at the bottom-left, on a strip across the bottom edge.
// It shows once it is both loaded and asked to show.
class BannerView : public engine::Component {
public:
    static constexpr const char* kBannerName = "BannerAd";
    static constexpr float kBannerWidth = 320;
    static constexpr float kBannerHeight = 50;

    static BannerView* Create(engine::World& world, std::string adUnitId);

    const std::string& AdUnitId() const { return adUnitId_; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    void Hide();
    bool IsVisible() const;

protected:
    void Update() override;

private:
    void Refresh();
    // Writes the strip's line in the current language, again after every language change.
    void Relabel();

    std::string adUnitId_;
    engine::Ref<engine::Text> label_;
    std::string labelLanguage_;
    bool loading_ = false;
    bool loaded_ = false;
    bool wantShown_ = false;
    float elapsed_ = 0;
    engine::Ref<engine::GameObject> strip_;
};

}  // namespace vantorra::battle::ads
