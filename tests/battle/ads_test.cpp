// Reward videos, the banner and the full-screen ad over the ads stand-in, with the SQL service
// granting the reward: what a tap does before and after the ad loaded, closing without the
// reward, the +200 shown at once, a refused grant, and the stored ad unit settings.
#include <gtest/gtest.h>

#include <functional>

#include "BattleFixture.h"
#include "battle/BattleHost.h"
#include "battle/ads/MobileAds.h"
#include "battle/ads/RewardVideoManager.h"
#include "battle/ads/ShowAdsManager.h"
#include "battle/ads/UIRewardVideo.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/widgets/Screen.h"
#include "frontend/UiDriver.h"
#include "localisation/LanguageManager.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "service/sqlstore/SQLiteGameService.h"
#include "support/LoggedInService.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::ads {
namespace {

// Drives rewarded, full-screen and banner ads through a world whose guest is logged in to a
// SQL-backed service. A test builds a panel or a manager, clicks by object path and lets simulated
// time pass for the ad to load or play. It then reads the outcome from the player's gem count, the
// captured log lines and the live objects. Errors that battle code reports are collected together
// with their follow-up action, so a test decides when that action runs. SetUp makes the content
// current before the service opens, and TearDown undoes the process-wide state.
class AdsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The banner test compares the strip's width with this 1280.
        engine::Screen::SetSize(1280, 720);
        data::GameDatabase::SetCurrent(&content_.db);
        ASSERT_EQ(logged_.Open(world_, std::string("ads-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()),
                  "");
        service_ = static_cast<service::SQLiteGameService*>(logged_.service);
        // The handler is static and its lambda captures this fixture, so TearDown has to clear it
        // before the fixture goes. The action is stored and not run, which leaves the moment after
        // an error open for checks.
        BattleHost::ShowErrorHandler() = [this](const std::string& error,
                                                BattleHost::ErrorAction action) {
            errors_.push_back(error);
            followUp_ = std::move(action);
        };
    }
    void TearDown() override {
        BattleHost::ShowErrorHandler() = {};
        service::BaseGameService::SetCurrent(nullptr);
        // Walks a copy of the root list, because destroying a root changes the list that the world
        // holds.
        for (const auto& root : std::vector(world_.Roots())) world_.DestroyImmediate(root.get());
        logged_.Close();
        // The current database points into content_, a member of this fixture, and would dangle in
        // the next test if it stayed set.
        data::GameDatabase::SetCurrent(nullptr);
    }

    // The panel of a scene: a reward button, the view and the manager that grants.
    UIRewardVideo* MakePanel() {
        engine::GameObject* canvas = ui::WidgetFactory::Canvas(world_, "Canvas");
        // The manager that grants the reward sits on a root of its own, outside the canvas, so
        // hiding the panel leaves it in place.
        world_.CreateObject("RewardVideoManager")->AddComponent<RewardVideoManager>();
        engine::GameObject* panel = ui::WidgetFactory::Object(canvas, "RewardVideo");
        engine::RectOf(panel)->SetFixed({0.5f, 0.5f}, {0, 0}, {300, 100});
        engine::Button* button = ui::WidgetFactory::Button(panel, "Watch", "Watch a video");
        engine::RectOf(button->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, {200, 60});
        auto* view = panel->AddComponent<UIRewardVideo>();
        view->buttonRewardVideo = button;
        view->Show();
        return view;
    }
    // A live object by path from a root ("Root/Child"), or nullptr.
    engine::GameObject* Find(const std::string& path) const {
        const auto slash = path.find('/');
        // Without a slash, find gives npos and substr keeps the whole path as the root's name.
        // With one, "Canvas/RewardVideo/Watch" splits into the root "Canvas" and the child path
        // "RewardVideo/Watch".
        const std::string rootName = path.substr(0, slash);
        for (const auto& root : world_.Roots()) {
            // A destroyed root can still be in the list, so it is passed over; otherwise a closed
            // overlay might count as present.
            if (root->IsDestroyed() || root->Name() != rootName) continue;
            if (slash == std::string::npos) return root.get();
            // A root of the right name without the child does not end the search, since several
            // roots may share a name.
            if (engine::GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    // Reads the player's local record, which is what the screen shows, and asks the service for
    // nothing.
    int Gems() const { return player::PlayerCurrency::HardCurrency()->Amount(); }
    // Counts lines whose whole text matches; a longer line that merely contains the text is not
    // counted.
    int Logged(const std::string& line) const {
        int n = 0;
        for (const auto& l : log_.Lines()) n += l.text == line ? 1 : 0;
        return n;
    }
    // The extra 0.1 s takes the clock past the load time. A failed ASSERT in here leaves this
    // helper but not the calling test, which runs on to its own checks.
    void LoadAd() { ASSERT_EQ(ui_.WaitSeconds(AdTimings::LoadSeconds() + 0.1), ""); }
    void WatchWholeVideo() { ASSERT_EQ(ui_.WaitSeconds(AdTimings::VideoSeconds() + 0.1), ""); }
    static std::string ClosePath() { return std::string(FullScreenAd::kOverlayName) + "/Panel/Close"; }

    engine::ScopedLogCapture log_;
    battle::testing::BattleContent content_;
    support::LoggedInService logged_;
    engine::World world_;
    // Bound to world_, so it must be declared after it.
    frontend::UiDriver ui_{world_};
    service::SQLiteGameService* service_ = nullptr;
    std::vector<std::string> errors_;
    BattleHost::ErrorAction followUp_;
};

TEST_F(AdsTest, TapBeforeTheAdLoadedDoesNothingAndShowsNoMessage) {
    MakePanel();
    ui_.Frames(1);
    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    ui_.Frames(2);
    EXPECT_EQ(Find(FullScreenAd::kOverlayName), nullptr);
    EXPECT_EQ(Logged("HandleRewardedAdOpening event received"), 0);
    // Searches inside each line, so a failure message is caught whatever text surrounds it.
    for (const auto& line : log_.Lines()) {
        EXPECT_EQ(line.text.find("FailedToShow"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(AdsTest, WatchedVideoRaisesTheShownGemsBy200AtOnceThenLoadsTheNextAd) {
    UIRewardVideo* view = MakePanel();
    const int before = Gems();
    LoadAd();
    EXPECT_EQ(Logged("HandleRewardedAdLoaded event received"), 1);
    // Kept for the pointer comparison after closing; by then this ad may be gone, so it must not
    // be dereferenced there.
    FullScreenAd* first = view->RewardedAd();
    EXPECT_EQ(first->Request().testDevices.front(), kSimulatorTestDevice);

    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    EXPECT_EQ(Logged("HandleRewardedAdOpening event received"), 1);
    // The overlay is still open after this wait, so the gem check below proves that the reward
    // comes with the end of the video and not with the close.
    WatchWholeVideo();
    // The local record moved on its own: no currency list was asked for again.
    EXPECT_EQ(Gems(), before + 200);

    ASSERT_EQ(ui_.Click(ClosePath()), "");
    ui_.Frames(1);
    EXPECT_EQ(Logged("HandleRewardedAdClosed event received"), 1);
    EXPECT_NE(view->RewardedAd(), first);
    LoadAd();
    EXPECT_EQ(Logged("HandleRewardedAdLoaded event received"), 2);
    EXPECT_EQ(Find(FullScreenAd::kOverlayName), nullptr);
    // Closing and loading the next ad must not add a second 200.
    EXPECT_EQ(Gems(), before + 200);
}

// A grant shows once: the service routes the stored amount into the local record, and a service
// without a router leaves the raise to the manager; neither counts the reward twice.
TEST_F(AdsTest, AGrantedRewardIsShownOnceWhetherTheServiceRoutesItOrNot) {
    // The grants are called directly on the manager, with no panel or ad involved.
    auto* manager = world_.CreateObject("RewardVideoManager")->AddComponent<RewardVideoManager>();
    struct Case {
        const char* name;
        bool routed;
        std::function<void()> grant;
        int shown;
    };
    const Case cases[] = {
        {"RewardVideo, routed", true, [&] { manager->RewardVideo(); },
         RewardVideoManager::kRewardVideoHardCurrency},
        {"RewardVideo, raised by hand", false, [&] { manager->RewardVideo(); },
         RewardVideoManager::kRewardVideoHardCurrency},
        {"OnRewardVideo, routed", true, [&] { manager->OnRewardVideo(); },
         RewardVideoManager::kFinishRewardVideoAmount},
        {"OnRewardVideo, raised by hand", false, [&] { manager->OnRewardVideo(); },
         RewardVideoManager::kFinishRewardVideoAmount},
    };
    service::ResultRouter* router = service_->GetResultRouter();
    ASSERT_NE(router, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a null router the stored result no longer reaches the local record through the
        // service, so the manager has to raise it.
        service_->SetResultRouter(c.routed ? router : nullptr);
        // Read anew for each case, because the gems of earlier cases add up on the same player.
        const int before = Gems();
        c.grant();
        EXPECT_EQ(Gems(), before + c.shown);
    }
    service_->SetResultRouter(router);
}

TEST_F(AdsTest, ClosedBeforeTheRewardGrantsNothingAndLoadsAnotherAd) {
    UIRewardVideo* view = MakePanel();
    const int before = Gems();
    LoadAd();
    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    // A few frames open the overlay but stay short of the reward.
    ui_.Frames(3);
    ASSERT_EQ(ui_.Click(ClosePath()), "");
    LoadAd();
    // No ad is showing now, so a full video length passes to prove that the closed one does not
    // pay out late.
    WatchWholeVideo();
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Logged("HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(Logged("HandleRewardedAdLoaded event received"), 2);
    EXPECT_TRUE(view->RewardedAd()->IsLoaded());
}

TEST_F(AdsTest, RefusedGrantShowsTheErrorThenThePanelAgainWithoutRetrying) {
    UIRewardVideo* view = MakePanel();
    const int before = Gems();
    // Spoils the token on the client's side, so the service refuses the grant while the ad itself
    // plays as usual.
    player::Player::CurrentPlayer()->SetLoginToken("not-the-token");
    LoadAd();
    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    WatchWholeVideo();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(Gems(), before);
    // Hidden by hand first, so that being visible again can be credited to the follow-up action.
    view->Hide();
    ASSERT_TRUE(followUp_);
    followUp_();
    EXPECT_TRUE(view->IsVisible());
    // Another video length gives a retry time to show itself; the error count staying at 1 rules
    // it out.
    WatchWholeVideo();
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(AdsTest, AdUnitsAndTestDeviceComeFromTheStoredSettings) {
    AdSettings stored;
    stored.idAdReward = "unit-reward";
    stored.idAdBanner = "unit-banner";
    stored.testDeviceId = "my-phone";
    // Stored before the panel and the manager exist, so the ads they create pick these values up.
    stored.Store();
    UIRewardVideo* view = MakePanel();
    ui_.Frames(1);
    EXPECT_EQ(view->RewardedAd()->AdUnitId(), "unit-reward");
    EXPECT_EQ(view->RewardedAd()->Request().testDevices,
              (std::vector<std::string>{kSimulatorTestDevice, "my-phone"}));
    auto* ads = world_.CreateObject("Ads")->AddComponent<ShowAdsManager>();
    ui_.Frames(1);
    EXPECT_EQ(ads->Banner()->AdUnitId(), "unit-banner");
}

TEST_F(AdsTest, AnAdUnitThatCannotLoadIsLoggedAndTheButtonStaysQuiet) {
    // Starts from the loaded settings, so the other fields are written back unchanged.
    AdSettings stored = AdSettings::Load();
    stored.idAdReward = "";
    stored.Store();
    MakePanel();
    LoadAd();
    EXPECT_EQ(Logged("HandleRewardedAdFailedToLoad event received with message: No ad unit id is set"),
              1);
    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    EXPECT_EQ(Find(FullScreenAd::kOverlayName), nullptr);
}

TEST_F(AdsTest, OneBannerAtTheBottomForTheWholeRun) {
    auto* first = world_.CreateObject("Ads")->AddComponent<ShowAdsManager>();
    ui_.Frames(1);
    BannerView* banner = first->Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->IsVisible());  // not before it has loaded
    LoadAd();
    EXPECT_TRUE(banner->IsVisible());
    // Measured on the screen of 1280 by 720 set in SetUp: y 0 is the bottom edge and the strip
    // spans the full width.
    const engine::Rect strip = engine::RectOf(Find("BannerAd/Strip"))->ScreenRect();
    EXPECT_FLOAT_EQ(strip.y, 0);
    EXPECT_FLOAT_EQ(strip.width, 1280);

    // The next scene's copy of the manager goes away and the first banner stays.
    world_.CreateObject("Ads")->AddComponent<ShowAdsManager>();
    // Gives the second manager time to start and find that an instance already exists.
    ui_.Frames(2);
    EXPECT_EQ(ShowAdsManager::Instance(), first);
    EXPECT_EQ(first->Banner(), banner);
    first->HideBanner();
    EXPECT_FALSE(banner->IsVisible());
}

TEST_F(AdsTest, FullScreenAdShowsWhenLoadedAndTheNextOneLoadsMeanwhile) {
    AdSettings stored = AdSettings::Load();
    stored.idAdInterstitial = "unit-full";
    stored.Store();
    auto* ads = world_.CreateObject("Ads")->AddComponent<ShowAdsManager>();
    ads->LoadFullAd();
    LoadAd();
    // Fetched before ShowFullAd, which puts the next ad in FullAd() while this one is on screen.
    FullScreenAd* shown = ads->FullAd();
    ASSERT_TRUE(shown->IsLoaded());
    ads->ShowFullAd();
    EXPECT_TRUE(shown->IsShowing());
    EXPECT_NE(ads->FullAd(), shown);
    ASSERT_EQ(ui_.Click(ClosePath()), "");
    LoadAd();
    EXPECT_TRUE(ads->FullAd()->IsLoaded());
    EXPECT_EQ(Find(FullScreenAd::kOverlayName), nullptr);
}

// The stand-in's own texts follow the language: the overlay's title, countdown and close control,
// and the banner's line. The table is emptied again afterwards (it is shared by the process).
TEST_F(AdsTest, TheOverlayAndTheBannerSpeakTheCurrentLanguage) {
    // As the game starts its table: English holds every key, the others fall back to it.
    app::LanguageManager manager;
    manager.languageList.push_back(app::Language{
        "ENG",
        {{"TEXT_AD_REWARDED_VIDEO", "Rewarded video"},
         {"TEXT_AD_REWARD_IN", "Reward in {0} s"},
         {"TEXT_AD_REWARD_EARNED", "Reward earned"},
         {"TEXT_CLOSE", "Close"},
         {"TEXT_AD_BANNER", "Ad - {0}"}}});
    manager.languageList.push_back(app::Language{
        "DEU",
        {{"TEXT_AD_REWARDED_VIDEO", "Video mit Belohnung"},
         {"TEXT_AD_REWARD_IN", "Belohnung in {0} s"},
         {"TEXT_AD_REWARD_EARNED", "Belohnung erhalten"},
         {"TEXT_CLOSE", "Schließen"},
         {"TEXT_AD_BANNER", "Werbung – {0}"}}});
    manager.fallbackLanguageKey = "ENG";
    manager.defaultLanguageKey = "DEU";
    manager.Start();
    // A missing object or label yields "(no <path>)", so a failed comparison names the path
    // instead of crashing on null.
    auto text = [this](const std::string& path) {
        engine::GameObject* object = Find(path);
        const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
        return label ? label->GetText() : "(no " + path + ")";
    };
    MakePanel();
    LoadAd();
    ASSERT_EQ(ui_.Click("Canvas/RewardVideo/Watch"), "");
    ui_.Frames(1);
    const std::string overlay = FullScreenAd::kOverlayName;
    EXPECT_EQ(text(overlay + "/Panel/Title"), "Video mit Belohnung");
    EXPECT_EQ(text(overlay + "/Panel/Close/Label"), "Schließen");
    // rfind with position 0 tests for a prefix; the seconds left depend on the elapsed time and
    // are not compared.
    EXPECT_EQ(text(overlay + "/Panel/Countdown").rfind("Belohnung in ", 0), 0u);
    WatchWholeVideo();
    EXPECT_EQ(text(overlay + "/Panel/Countdown"), "Belohnung erhalten");

    // The banner stays for the whole run, so it follows a later switch as well.
    world_.CreateObject("Ads")->AddComponent<ShowAdsManager>();
    LoadAd();
    EXPECT_EQ(text("BannerAd/Strip/Ad/Label").rfind("Werbung – ", 0), 0u)
        << text("BannerAd/Strip/Ad/Label");
    // The banner is already showing its German line here, so the change must reach an existing
    // label and not just newly built ones.
    manager.ChangeLanguage("ENG");
    ui_.Frames(1);
    EXPECT_EQ(text("BannerAd/Strip/Ad/Label").rfind("Ad - ", 0), 0u)
        << text("BannerAd/Strip/Ad/Label");

    // Starting a manager whose one language has no texts replaces the shared table, so later tests
    // do not meet these strings.
    app::LanguageManager defaults;
    defaults.languageList.push_back(app::Language{"ENG", {}});
    defaults.Start();
}

}  // namespace
}  // namespace vantorra::battle::ads
