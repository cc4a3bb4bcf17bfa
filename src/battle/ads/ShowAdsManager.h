// ShowAdsManager: the one banner for the whole run, and the full-screen ad the game may show.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace vantorra::battle::ads {

class BannerView;
class FullScreenAd;

class ShowAdsManager final : public engine::Component {
public:
    static ShowAdsManager* Instance();

    // Filled from the stored ad settings when the manager is made.
    std::string idAdBanner;
    std::string idAdInterstitial;
    std::string testDeviceId;

    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void LoadFullAd();
    void ShowFullAd();

    BannerView* Banner() const { return banner_.Get(); }
    FullScreenAd* FullAd() const { return fullAd_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<BannerView> banner_;
    engine::Ref<FullScreenAd> fullAd_;
};

}  // namespace vantorra::battle::ads
