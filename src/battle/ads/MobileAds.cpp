// The ads stand-in: timed loading, the full-screen overlay with its close control, the banner strip.
#include "battle/ads/MobileAds.h"

#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "ui/Theme.h"
#include "ui/UILanguageText.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::ads {

using engine::GameObject;
using engine::Settings;
using ui::WidgetFactory;

namespace {
// Above every screen of the game, as a platform ad view is.
constexpr int kAdSortingOrder = 1000;

// Both the full-screen overlay and the banner get their root canvas here, so they share one
// sorting order.
GameObject* AdCanvas(engine::World& world, const std::string& name) {
    GameObject* canvas = WidgetFactory::Canvas(world, name);
    canvas->GetComponent<engine::Canvas>()->SetSortingOrder(kAdSortingOrder);
    return canvas;
}

// The language's text for `key`, else its English wording (a pack without languages).
std::string AdText(const char* key, const char* english) {
    std::string text = app::LanguageManager::GetText(key);
    return text.empty() ? english : text;
}

// Anchors on opposite corners with a zero size delta make the rectangle take its parent's size,
// whatever that is.
void Stretch(GameObject* object) {
    auto* rect = engine::RectOf(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
}
}  // namespace

AdSettings AdSettings::Load() {
    AdSettings s;
    s.idAdReward = Settings::GetString(AD_REWARD_ID, "vantorra-test-rewarded");
    s.idAdBanner = Settings::GetString(AD_BANNER_ID, "vantorra-test-banner");
    s.idAdInterstitial = Settings::GetString(AD_INTERSTITIAL_ID, "");
    s.testDeviceId = Settings::GetString(AD_TEST_DEVICE_ID, "");
    return s;
}

// Writes under the same keys that Load reads. Save comes last so that it covers all four values.
void AdSettings::Store() const {
    engine::SettingsStore& store = Settings::Store();
    store.SetString(AD_REWARD_ID, idAdReward);
    store.SetString(AD_BANNER_ID, idAdBanner);
    store.SetString(AD_INTERSTITIAL_ID, idAdInterstitial);
    store.SetString(AD_TEST_DEVICE_ID, testDeviceId);
    store.Save();
}

AdRequest AdRequest::WithTestDevices(const std::string& testDeviceId) {
    AdRequest request;
    request.testDevices.push_back(kSimulatorTestDevice);
    if (!testDeviceId.empty()) request.testDevices.push_back(testDeviceId);
    return request;
}

// Answers a reference to a static, so a caller can assign another duration. Ads read it on each
// update while loading, so a change also affects a load that is already running.
float& AdTimings::LoadSeconds() {
    static float seconds = 1;
    return seconds;
}

float& AdTimings::VideoSeconds() {
    static float seconds = 3;
    return seconds;
}

// --- full-screen ads ---

FullScreenAd* FullScreenAd::Create(engine::World& world, Kind kind, std::string adUnitId) {
    GameObject* object = world.CreateObject(kind == Kind::Rewarded ? "RewardedAd" : "InterstitialAd");
    auto* ad = object->AddComponent<FullScreenAd>();
    ad->kind_ = kind;
    ad->adUnitId_ = std::move(adUnitId);
    return ad;
}

// Only starts the clock; the outcome comes later from Update, through onAdLoaded or
// onAdFailedToLoad. A second call during loading starts the wait again from 0.
void FullScreenAd::LoadAd(const AdRequest& request) {
    request_ = request;
    state_ = State::Loading;
    elapsed_ = 0;
}

// Each load allows one showing: Close leaves the state at Closed, so LoadAd has to run again
// before the next Show. A refused call raises onAdFailedToShow and leaves the state as it was, so
// a load in progress goes on.
void FullScreenAd::Show() {
    if (state_ != State::Loaded) {
        onAdFailedToShow.Invoke("The ad is not loaded");
        return;
    }
    state_ = State::Showing;
    elapsed_ = 0;
    rewarded_ = false;
    BuildOverlay();
    // Raised after the state is set and the overlay is built, so a listener already finds
    // IsShowing true and Overlay filled.
    onAdOpening.Invoke();
}

void FullScreenAd::Close() {
    // Makes a second tap harmless: onAdClosed is raised once per showing.
    if (state_ != State::Showing) return;
    state_ = State::Closed;
    if (GameObject* overlay = overlay_.Get()) GetWorld().Destroy(overlay);
    // Kept as the last step because a listener may destroy this ad's object, as the one in
    // ShowAdsManager does.
    onAdClosed.Invoke();
}

void FullScreenAd::Update() {
    const float dt = GetWorld().Time().unscaledDeltaTime;
    if (state_ == State::Loading) {
        elapsed_ += dt;
        if (elapsed_ < AdTimings::LoadSeconds()) return;
        // The empty id is reported only after the full wait, so a failure reaches listeners from
        // Update just as a success does.
        if (adUnitId_.empty()) {
            state_ = State::FailedToLoad;
            onAdFailedToLoad.Invoke("No ad unit id is set");
        } else {
            state_ = State::Loaded;
            onAdLoaded.Invoke();
        }
    } else if (state_ == State::Showing) {
        elapsed_ += dt;
        const float left = AdTimings::VideoSeconds() - elapsed_;
        // `left` stays at or below 0 on every later frame, so rewarded_ is what keeps the reward
        // to one per showing. Closing the ad earlier ends the Showing state, and the reward is
        // then not raised.
        if (kind_ == Kind::Rewarded && !rewarded_ && left <= 0) {
            rewarded_ = true;
            onUserEarnedReward.Invoke();
        }
        if (engine::Text* countdown = countdown_.Get()) {
            if (kind_ == Kind::Interstitial) {
                countdown->SetText(
                    AdText("TEXT_AD_CLOSE_HINT", "Tap Close to go back to the game"));
            } else if (rewarded_) {
                countdown->SetText(AdText("TEXT_AD_REWARD_EARNED", "Reward earned"));
            } else {
                // `left` is above 0 here, as rewarded_ is set otherwise. Truncating and adding 1
                // keeps the count from showing 0: 2.5 s left reads 3, and 0.2 s left reads 1.
                countdown->SetText(app::CompositeFormat(
                    AdText("TEXT_AD_REWARD_IN", "Reward in {0} s"),
                    {std::to_string(static_cast<int>(left) + 1)}));
            }
        }
    }
}

void FullScreenAd::OnDestroy() {
    // The overlay is an object of its own that outlives scene loads, so it would stay on screen
    // without its ad. onAdClosed is not raised on this path.
    if (GameObject* overlay = overlay_.Get()) GetWorld().Destroy(overlay);
}

void FullScreenAd::BuildOverlay() {
    const ui::Theme& t = ui::Theme::Current();
    GameObject* canvas = AdCanvas(GetWorld(), kOverlayName);
    GetWorld().DontDestroyOnLoad(canvas);
    engine::Image* panel = WidgetFactory::Panel(canvas, "Panel", engine::Color(0, 0, 0, 0.92f), 0);
    Stretch(panel->Owner());
    const bool rewarded = kind_ == Kind::Rewarded;
    engine::Text* title = WidgetFactory::Label(
        panel->Owner(), "Title", rewarded ? "Rewarded video" : "Advertisement", 40,
        t.text, engine::TextAnchor::MiddleCenter);
    ui::Localise(title, rewarded ? "TEXT_AD_REWARDED_VIDEO" : "TEXT_AD_ADVERTISEMENT",
                 rewarded ? "Rewarded video" : "Advertisement");
    engine::RectOf(title->Owner())->SetFixed({0.5f, 0.6f}, {0, 0}, {800, 60});
    // Starts empty; Update writes the text on each frame while the ad is showing.
    countdown_ = WidgetFactory::Label(panel->Owner(), "Countdown", "", 24, t.mutedText,
                                      engine::TextAnchor::MiddleCenter);
    engine::RectOf(countdown_.Get()->Owner())->SetFixed({0.5f, 0.45f}, {0, 0}, {800, 40});
    engine::Button* close = WidgetFactory::Button(panel->Owner(), "Close", "Close",
                                                  ui::ButtonStyle::Secondary);
    engine::RectOf(close->Owner())->SetFixed({1, 1}, {-20, -20}, {120, 48});
    if (GameObject* label = close->Owner()->Find("Label"))
        ui::Localise(label->GetComponent<engine::Text>(), "TEXT_CLOSE", "Close");
    // The button works from the first frame, so a rewarded video can be closed before its reward
    // is due.
    close->OnClick().Add(this, "Close", [this] { Close(); });
    overlay_ = canvas;
}

// --- banner ---

BannerView* BannerView::Create(engine::World& world, std::string adUnitId) {
    GameObject* canvas = AdCanvas(world, kBannerName);
    // The component sits on the canvas while Refresh switches only the strip below it, so hiding
    // the banner does not deactivate the object that runs the load timer.
    auto* banner = canvas->AddComponent<BannerView>();
    banner->adUnitId_ = std::move(adUnitId);
    const ui::Theme& t = ui::Theme::Current();
    engine::Image* strip = WidgetFactory::Panel(canvas, "Strip", t.panelRaised, 0);
    auto* rect = engine::RectOf(strip->Owner());
    // Anchored along the bottom edge: the width follows the canvas and the height is
    // kBannerHeight.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, kBannerHeight});
    engine::Image* ad = WidgetFactory::Panel(strip->Owner(), "Ad", t.secondary, 4);
    engine::RectOf(ad->Owner())->SetFixed({0, 0}, {0, 0}, {kBannerWidth, kBannerHeight});
    banner->label_ =
        WidgetFactory::Label(ad->Owner(), "Label", "", 16, t.text, engine::TextAnchor::MiddleCenter);
    Stretch(ad->Owner()->Find("Label"));
    banner->strip_ = strip->Owner();
    banner->Relabel();
    // Nothing is loaded or asked for yet, so this hides the strip that was just built.
    banner->Refresh();
    return banner;
}

// Dropping loaded_ hides a banner that was visible until the new wait is over.
void BannerView::LoadAd(const AdRequest&) {
    loading_ = true;
    loaded_ = false;
    elapsed_ = 0;
    Refresh();
}

// Only records the wish, so it may come before the load has finished, as in ShowAdsManager::Start;
// the Refresh at the end of loading then reveals the strip.
void BannerView::Show() {
    wantShown_ = true;
    Refresh();
}

void BannerView::Hide() {
    wantShown_ = false;
    Refresh();
}

bool BannerView::IsVisible() const {
    GameObject* strip = strip_.Get();
    return strip != nullptr && strip->ActiveSelf();
}

void BannerView::Relabel() {
    engine::Text* label = label_.Get();
    if (label == nullptr) return;
    // Remembered so that Update rewrites the label only when the language key differs.
    labelLanguage_ = app::LanguageManager::CurrentLanguageKey();
    label->SetText(app::CompositeFormat(AdText("TEXT_AD_BANNER", "Ad - {0}"), {adUnitId_}));
}

void BannerView::Update() {
    // Stands before the loading check so that a banner that has finished loading still follows a
    // language change.
    if (labelLanguage_ != app::LanguageManager::CurrentLanguageKey()) Relabel();
    if (!loading_) return;
    elapsed_ += GetWorld().Time().unscaledDeltaTime;
    if (elapsed_ < AdTimings::LoadSeconds()) return;
    loading_ = false;
    // An empty unit id ends the wait without a loaded banner, so the strip stays hidden even after
    // Show.
    loaded_ = !adUnitId_.empty();
    Refresh();
}

void BannerView::Refresh() {
    if (GameObject* strip = strip_.Get()) strip->SetActive(loaded_ && wantShown_);
}

}  // namespace vantorra::battle::ads
