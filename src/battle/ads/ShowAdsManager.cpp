// The banner and full-screen ads, kept across scene loads.
#include "battle/ads/ShowAdsManager.h"

#include "battle/ads/MobileAds.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::battle::ads {

namespace {
// Keeps one manager with its banner and its interstitial alive across scene loads. Awake reads the
// ad settings and settles which manager holds the shared slot, and Start then loads and shows the
// banner for that one alone. The interstitial is held ready by LoadFullAd, and ShowFullAd uses it
// up and begins loading its successor.
engine::Ref<ShowAdsManager>& InstanceRef() {
    static engine::Ref<ShowAdsManager> instance;
    return instance;
}
}  // namespace

ShowAdsManager* ShowAdsManager::Instance() { return InstanceRef().Get(); }

void ShowAdsManager::Awake() {
    const AdSettings settings = AdSettings::Load();
    idAdBanner = settings.idAdBanner;
    idAdInterstitial = settings.idAdInterstitial;
    testDeviceId = settings.testDeviceId;
    // A scene that is loaded again brings another manager along; the first one keeps the banner.
    if (ShowAdsManager* existing = InstanceRef().Get(); existing != nullptr && existing != this) {
        GetWorld().Destroy(Owner());
    } else {
        InstanceRef() = engine::Ref<ShowAdsManager>(this);
    }
    GetWorld().DontDestroyOnLoad(Owner());
}

void ShowAdsManager::Start() {
    // A duplicate that gets this far must not put up a second banner.
    if (InstanceRef().Get() != this) return;
    LoadBannerAd();
    ShowBanner();
}

void ShowAdsManager::OnDestroy() {
    // A duplicate's end must leave the slot and the first manager's ads alone.
    if (InstanceRef().Get() != this) return;
    InstanceRef() = {};
    // The ads live on objects of their own that survive scene loads, so they would outlast the
    // manager.
    if (BannerView* banner = banner_.Get()) GetWorld().Destroy(banner->Owner());
    if (FullScreenAd* ad = fullAd_.Get()) GetWorld().Destroy(ad->Owner());
}

void ShowAdsManager::LoadBannerAd() {
    // The new banner starts out not asked to show, so a replaced one stays hidden until ShowBanner
    // is called.
    if (BannerView* previous = banner_.Get()) GetWorld().Destroy(previous->Owner());
    BannerView* banner = BannerView::Create(GetWorld(), idAdBanner);
    GetWorld().DontDestroyOnLoad(banner->Owner());
    banner->LoadAd(AdRequest::WithTestDevices(testDeviceId));
    banner_ = banner;
}

void ShowAdsManager::ShowBanner() {
    if (BannerView* banner = banner_.Get()) banner->Show();
}

void ShowAdsManager::HideBanner() {
    if (BannerView* banner = banner_.Get()) banner->Hide();
}

void ShowAdsManager::LoadFullAd() {
    if (FullScreenAd* previous = fullAd_.Get()) GetWorld().Destroy(previous->Owner());
    FullScreenAd* ad =
        FullScreenAd::Create(GetWorld(), FullScreenAd::Kind::Interstitial, idAdInterstitial);
    GetWorld().DontDestroyOnLoad(ad->Owner());
    ad->LoadAd(AdRequest::WithTestDevices(testDeviceId));
    fullAd_ = ad;
}

void ShowAdsManager::ShowFullAd() {
    // The next one loads while this one is on screen; the shown one goes once it is closed.
    FullScreenAd* shown = fullAd_.Get();
    // Cleared first because LoadFullAd destroys whatever fullAd_ still holds, which would be the
    // ad on screen.
    fullAd_ = {};
    if (shown != nullptr) {
        shown->Show();
        // Show refuses an ad that is still loading or has failed. No onAdClosed would follow to
        // clean it up, so it is destroyed at once.
        if (shown->IsShowing()) {
            shown->onAdClosed.Add(this, "DropClosedAd",
                                  [shown] { shown->GetWorld().Destroy(shown->Owner()); });
        } else {
            GetWorld().Destroy(shown->Owner());
        }
    }
    // Runs in every case, so a call with no ad held only starts a load.
    LoadFullAd();
}

}  // namespace vantorra::battle::ads
