// Game instance: the loading overlay over overlapping calls and store faults, the error queue and
// its retry order, the profile-name prompt, loading the nine lists and entering the manage scene
// once, and a second game instance. The service is the recording fake of the service tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../service/FakeGameService.h"
#include "app/GameInstance.h"
#include "localisation/LanguageManager.h"
#include "app/SocialSdk.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/app/SceneWidgets.h"
#include "service/Consts.h"

namespace vantorra::app {
namespace {

using engine::GameObject;
using engine::LogLevel;
using service::testing::FakeGameService;

// Runs a GameInstance against a fake service that records backend calls and can answer with an
// error or throw. SetUp resets the state kept per process, registers two scenes that merely count
// their loads, and wakes an instance with its dialogs and overlay in place. Tests then call the
// service or the instance, press dialog buttons, and judge by the visible message, the overlay,
// the calls made for the lists named here and the counts in loads_. Singleton, loaded flags and
// player data outlive a world, so they are reset before an instance is built and again after the
// objects are destroyed.
constexpr const char* kLists[] = {
    "DoGetAuthList",       "DoGetCurrencyList",         "DoGetFormationList",
    "DoGetItemList",       "DoGetStaminaList",          "DoGetUnlockItemList",
    "DoGetClearStageList", "DoGetAvailableLootBoxList", "DoGetAvailableIapPackageList"};

class GameInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-game-instance-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::Device::SetDataDirectory(directory_);
        engine::Settings::Open(directory_ / "settings.json");
        // Must come before MakeInstance: with an earlier singleton still recorded, the new
        // instance would take itself for a second one and destroy itself.
        GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        languages_.Start();
        // Registered before the instance is made, because waking it already loads LoginScene.
        // BattleScene is left out, and the test of going to battle relies on that.
        for (const char* scene : {"LoginScene", "ManageScene"}) {
            world_.RegisterScene(scene, [this, scene](engine::World&) { ++loads_[scene]; });
        }
        instance_ = MakeInstance("GameInstance", database_, service_);
    }
    void TearDown() override {
        for (const auto& root : world_.Roots()) world_.DestroyImmediate(root.get());
        GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
        std::filesystem::remove_all(directory_);
    }

    // A game instance as the first scene authors it: service, dialogs and overlay set.
    GameInstance* MakeInstance(const std::string& name,
                               const std::shared_ptr<data::GameDatabase>& database,
                               FakeGameService*& service) {
        GameObject* root = world_.CreateObject(name);
        // Activation at the end is what runs start-up, which looks for the database and the
        // service. On an active root that would happen before the fields below are filled.
        root->SetActive(false);
        GameObject* overlay = world_.CreateObject(name + "Overlay", root);
        service = root->AddComponent<FakeGameService>();
        auto* instance = root->AddComponent<GameInstance>();
        instance->gameDatabase = database;
        instance->messageDialog = scenes::BuildGameMessageDialog(overlay);
        instance->inputDialog = scenes::BuildGameInputDialog(overlay);
        instance->rewardItemsDialog = scenes::BuildRewardItemsDialog(overlay);
        instance->loadingObject = scenes::BuildLoadingOverlay(overlay);
        root->SetActive(true);
        return instance;
    }

    int Calls(const std::string& operation) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& call : service_->calls) count += call.operation == operation;
        return count;
    }
    std::shared_ptr<service::PlayerResult> Login(const std::string& profileName) {
        auto result = std::make_shared<service::PlayerResult>();
        result->player = std::make_shared<player::Player>();
        result->player->SetId("player-1");
        result->player->SetLoginToken("token-1");
        result->player->SetProfileName(profileName);
        return result;
    }
    // Reads the overlay's own switch, whatever the state of its parents.
    bool Loading() const { return instance_->loadingObject->ActiveSelf(); }
    ui::UIMessageDialog& Message() const { return *instance_->messageDialog.Get(); }
    ui::UIInputDialog& Input() const { return *instance_->inputDialog.Get(); }

    // Declared first and therefore destroyed last, so it still catches what the world logs while
    // it is torn down.
    engine::ScopedLogCapture quiet_;  // the service's call lines would bury the failures
    std::filesystem::path directory_;
    engine::World world_;
    LanguageManager languages_;
    std::map<std::string, int> loads_;
    std::shared_ptr<data::GameDatabase> database_ = std::make_shared<data::GameDatabase>();
    FakeGameService* service_ = nullptr;
    GameInstance* instance_ = nullptr;
};

TEST_F(GameInstanceTest, StartUpSetsTheAccessPointsHidesTheDialogsAndLoadsTheLoginScene) {
    EXPECT_EQ(GameInstance::Singleton(), instance_);
    EXPECT_EQ(GameInstance::GameService(), service_);
    EXPECT_EQ(GameInstance::GameDatabase(), database_.get());
    EXPECT_FALSE(Message().IsVisible());
    EXPECT_FALSE(Input().IsVisible());
    EXPECT_FALSE(instance_->rewardItemsDialog->IsVisible());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(loads_["LoginScene"], 1);
}

TEST_F(GameInstanceTest, OverlappingCallsKeepTheOverlayUntilTheLastOneFinishes) {
    // The item list is asked for while the auth list's call is still running.
    bool shownDuringInner = false, shownAfterInner = false;
    // The hook runs inside the outer call, so the loading count should go 1, 2, 1, 0.
    // shownAfterInner is read at the second 1, where a plain on/off flag would already have hidden
    // the overlay. The early return keeps the inner call, which reaches this hook too, from
    // starting yet another one.
    service_->onBackendCall = [&](const std::string& operation) {
        if (operation != "DoGetAuthList") return;
        service_->GetItemList([&](auto) { shownDuringInner = Loading(); });
        shownAfterInner = Loading();
    };
    // Set directly, since going through the login handler would fetch the nine lists as well.
    player::Player::SetCurrentPlayer(Login("Ann")->player);
    service_->GetAuthList();
    EXPECT_TRUE(shownDuringInner);
    EXPECT_TRUE(shownAfterInner);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(GameInstance::CountLoading(), 0);

    // An extra hide never drives the count below zero: the next call shows the overlay again.
    instance_->HideLoading();
    // Were the count to drop to -1 here, the next ShowLoading() would only bring it back to 0,
    // with a call running and no overlay.
    EXPECT_EQ(GameInstance::CountLoading(), 0);
    instance_->ShowLoading();
    EXPECT_TRUE(Loading());
    instance_->HideLoading();
    EXPECT_FALSE(Loading());
}

TEST_F(GameInstanceTest, AStoreFaultClosesTheOverlayAndShowsTheUnknownErrorWithTheStoresReason) {
    service_->fault = FakeGameService::Fault::ThrowBeforeAnswer;
    engine::ScopedLogCapture log;
    player::Player::SetCurrentPlayer(Login("Ann")->player);
    instance_->GetAuthList();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(GameInstance::CountLoading(), 0);
    ASSERT_TRUE(Message().IsVisible());
    // The text for the error code comes first, then the reason from the exception on a line of its
    // own.
    EXPECT_EQ(Message().Content(), "Unknow Error\ndisk I/O error");
    EXPECT_FALSE(GameInstance::Loaded().isPlayerAuthListLoaded);
    // An error that comes from no fault (after the retry went through) shows its text alone.
    service_->fault = FakeGameService::Fault::None;
    Message().OnClickYes();
    ASSERT_FALSE(Message().IsVisible());
    instance_->OnGameServiceError("ERROR_UNKNOW");
    EXPECT_EQ(Message().Content(), "Unknow Error") << "no reason left over from the fault";
}

TEST_F(GameInstanceTest, ASecondErrorWaitsAndTheFirstRetryRunsAfterItIsShown) {
    std::string shownWhenRetried;
    int retries = 0;
    // The retry notes what the dialog shows at the moment it runs, which is how the order of "show
    // next" and "retry" becomes visible.
    instance_->OnGameServiceError("ERROR_INVALID_STAGE_DATA", [&] {
        ++retries;
        shownWhenRetried = Message().IsVisible() ? Message().Content() : "(hidden)";
    });
    instance_->OnGameServiceError("ERROR_NOT_AVAILABLE");
    EXPECT_EQ(Message().Title(), "Error");
    EXPECT_EQ(Message().Content(), "Invalid stage data");
    // Counts waiting messages; the one on screen is no longer in the queue.
    EXPECT_EQ(instance_->messageDialogData.size(), 1u);

    // UIMessageDialog::Answer() runs the action and then calls Hide(). The action itself puts up
    // the second message, so that trailing Hide() must not close it.
    Message().OnClickYes();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(shownWhenRetried, "Services not available");
    ASSERT_TRUE(Message().IsVisible()) << "the second message must stay up after the first hides";
    EXPECT_EQ(Message().Content(), "Services not available");

    Message().OnClickYes();
    EXPECT_FALSE(Message().IsVisible());
    // The second error came without a retry, so confirming it must not run the first one's again.
    EXPECT_EQ(retries, 1);
}

// Information messages and errors share one dialog and one queue, so the later message neither
// replaces the earlier one nor gets lost.
TEST_F(GameInstanceTest, AnErrorThatArrivesDuringAnInformationMessageFollowsIt) {
    instance_->ShowMessageDialog("Info", "Stage cleared");
    instance_->OnGameServiceError("ERROR_NOT_ENOUGH_ITEMS");
    EXPECT_EQ(Message().Content(), "Stage cleared");
    Message().OnClickYes();
    ASSERT_TRUE(Message().IsVisible());
    EXPECT_EQ(Message().Content(), "Not enough items");
}

TEST_F(GameInstanceTest, AnErrorCodeWithoutATextShowsAnEmptyLineUnderTheTitle) {
    instance_->OnGameServiceError("ERROR_NOBODY_WROTE_A_TEXT_FOR");
    EXPECT_EQ(Message().Title(), "Error");
    // The raw code must not leak into the dialog when the lookup finds nothing.
    EXPECT_EQ(Message().Content(), "");
}

TEST_F(GameInstanceTest, ABlankProfileNamePromptsAndARealOneLoadsTheListsOnce) {
    struct Case {
        const char* profileName;
        bool prompts;
    };
    // The three spaces tell a check for blank names from a mere check for an empty string.
    for (const Case& c : {Case{"   ", true}, Case{"", true}, Case{"Ann", false}}) {
        SCOPED_TRACE(std::string("profile name \"") + c.profileName + "\"");
        service_->calls.clear();
        loads_.clear();
        // The prompt from the case before is still open, and would make "Ann" look as if it had
        // prompted.
        instance_->HideInputDialog();
        instance_->OnGameServiceLogin(Login(c.profileName));
        EXPECT_EQ(player::Player::CurrentPlayerId(), "player-1");
        // Holds in all three cases: the id and the token are stored even when the name is blank
        // and the lists are not asked for yet.
        EXPECT_EQ(engine::Settings::GetString(service::Consts::KeyPlayerId), "player-1");
        EXPECT_EQ(engine::Settings::GetString(service::Consts::KeyLoginToken), "token-1");
        EXPECT_EQ(Input().IsVisible(), c.prompts);
        for (const char* list : kLists) EXPECT_EQ(Calls(list), c.prompts ? 0 : 1) << list;
        EXPECT_EQ(loads_["ManageScene"], c.prompts ? 0 : 1);
    }
}

TEST_F(GameInstanceTest, TheProfilePromptSendsTheTypedNameAndARefusedNameOpensItAgain) {
    instance_->OnGameServiceLogin(Login("   "));
    ASSERT_TRUE(Input().IsVisible());
    EXPECT_EQ(Input().Title(), "Vantorra");
    EXPECT_EQ(Input().Content(), "Enter your King name");
    EXPECT_EQ(Input().InputPlaceHolder(), "Enter King name...");

    // The fake answers with this error until it is cleared, so the name reaches the backend and is
    // then refused.
    service_->answerError = "ERROR_EXISTED_PROFILE_NAME";
    Input().SetInputContent("Ann");
    Input().OnClickYes();
    ASSERT_EQ(Calls("DoSetProfileName"), 1);
    EXPECT_EQ(service_->calls.back().arguments, "Ann");
    // The prompt hides after its action has run, and the error message is up by then in the other
    // dialog.
    EXPECT_FALSE(Input().IsVisible());
    ASSERT_TRUE(Message().IsVisible());
    EXPECT_EQ(Message().Content(), "Name is already used");

    // Reopening the prompt is the retry of this error, so it waits for the player to confirm the
    // message.
    Message().OnClickYes();
    EXPECT_TRUE(Input().IsVisible()) << "confirming the refusal opens the prompt again";
    // The refused "Ann" is gone because the input dialog clears its text on hiding.
    EXPECT_EQ(Input().InputContent(), "");

    service_->answerError.clear();
    Input().SetInputContent("Bea");
    Input().OnClickYes();
    // An accepted name goes straight on, within the same click, to loading the lists and entering
    // the scene.
    EXPECT_EQ(loads_["ManageScene"], 1);
}

TEST_F(GameInstanceTest, EveryLoadOfThePlayerDataEntersTheManageSceneOnce) {
    instance_->OnGameServiceLogin(Login("Ann"));
    ASSERT_EQ(loads_["ManageScene"], 1);
    ASSERT_TRUE(GameInstance::Loaded().All());
    // Giving up a battle loads everything again although every flag is still set.
    instance_->GetAllPlayerData(LoadAllPlayerDataState::GoToManageScene);
    EXPECT_EQ(loads_["ManageScene"], 2);
    for (const char* list : kLists) EXPECT_EQ(Calls(list), 2) << list;
}

TEST_F(GameInstanceTest, AFailedListWaitsForItsRetryBeforeTheSceneChanges) {
    int failures = 1;
    service_->onBackendCall = [&](const std::string& operation) {
        // The && lets failures drop only when the loot box list is asked for. The first such call
        // sees 1 > 0 and fails, the second sees 0 > 0 and passes.
        const bool fail = operation == "DoGetAvailableLootBoxList" && failures-- > 0;
        // Written on each call, because an error left in place would also fail the lists asked for
        // after this one.
        service_->answerError = fail ? "ERROR_NOT_AVAILABLE" : "";
    };
    instance_->OnGameServiceLogin(Login("Ann"));
    EXPECT_EQ(loads_["ManageScene"], 0);
    EXPECT_FALSE(GameInstance::Loaded().isAvailableLootBoxListLoaded);
    ASSERT_TRUE(Message().IsVisible());

    // The retry sets the one flag still missing, and that completes the set and enters the scene.
    Message().OnClickYes();
    EXPECT_EQ(Calls("DoGetAvailableLootBoxList"), 2);
    EXPECT_EQ(Calls("DoGetAuthList"), 1) << "only the failed list is asked for again";
    EXPECT_EQ(loads_["ManageScene"], 1);
    EXPECT_FALSE(Message().IsVisible());
}

TEST_F(GameInstanceTest, GoingToBattleWithoutABattleSceneIsReportedNotEntered) {
    engine::ScopedLogCapture log;
    instance_->OnGameServiceLogin(Login("Ann"));
    instance_->GetAllPlayerData(LoadAllPlayerDataState::GoToBattleScene);
    EXPECT_TRUE(log.Sink().Contains("There is no scene \"BattleScene\" to load"));
    // Still the one load from the login: a missing battle scene does not send the player back to
    // the manage scene.
    EXPECT_EQ(loads_["ManageScene"], 1);
}

TEST_F(GameInstanceTest, LogoutClearsTheFlagsAndReturnsToTheLoginScene) {
    instance_->OnGameServiceLogin(Login("Ann"));
    // The fake logs out first and then calls back into the instance, which clears the flags and
    // changes the scene.
    service_->Logout([this] { instance_->OnGameServiceLogout(); });
    EXPECT_FALSE(GameInstance::Loaded().isPlayerAuthListLoaded);
    EXPECT_FALSE(GameInstance::Loaded().isAvailableIapPackageListLoaded);
    // One load from start-up in SetUp and one from the logout.
    EXPECT_EQ(loads_["LoginScene"], 2);
    EXPECT_EQ(player::Player::CurrentPlayer(), nullptr);
}

TEST_F(GameInstanceTest, ASecondGameInstanceDestroysItselfAndKeepsTheFirstOnesParts) {
    engine::ScopedLogCapture log;
    // Lets the first instance's SDK finish, and the log is cleared afterwards, so an SDK line
    // found later could come from the second instance alone.
    world_.Tick(0.016f);  // the social SDK of the first instance reports ready
    EXPECT_TRUE(log.Sink().Contains("[SOCIAL_SDK]: The social network SDK is ready"));
    log.Sink().Clear();

    auto otherDatabase = std::make_shared<data::GameDatabase>();
    FakeGameService* otherService = nullptr;
    GameInstance* second = MakeInstance("SecondInstance", otherDatabase, otherService);
    EXPECT_EQ(GameInstance::Singleton(), instance_);
    EXPECT_EQ(GameInstance::GameDatabase(), database_.get());
    EXPECT_EQ(GameInstance::GameService(), service_);
    // The second instance must not run start-up, which would throw the player back to the login
    // scene.
    EXPECT_EQ(loads_["LoginScene"], 1);
    // Gives the second object a frame to go away, and to start an SDK if it wrongly tried to.
    world_.Tick(0.016f);
    EXPECT_TRUE(second == nullptr || world_.FindByPath("SecondInstance") == nullptr);
    EXPECT_FALSE(log.Sink().Contains("[SOCIAL_SDK]: Start initialising the social network SDK"));
    // Calls still drive the first instance's overlay.
    instance_->ShowLoading();
    EXPECT_TRUE(Loading());
    instance_->HideLoading();
}

TEST_F(GameInstanceTest, StartUpReportsMissingPartsAndSkipsWhatNeedsThem) {
    // The fixture's instance is still alive, but with the singleton forgotten the bare one takes
    // its place instead of destroying itself.
    GameInstance::ResetProcessState();
    engine::ScopedLogCapture log;
    GameObject* bare = world_.CreateObject("Bare");
    bare->SetActive(false);
    auto* instance = bare->AddComponent<GameInstance>();
    bare->SetActive(true);
    EXPECT_EQ(GameInstance::Singleton(), instance);
    const auto errors = log.Sink().Texts(LogLevel::Error);
    // Exactly two, in this order: the missing dialogs and overlay are not reported at start-up but
    // when something first needs them.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "`Game Database` has not been set");
    EXPECT_EQ(errors[1], "`Game Service` component has not been attacted");

    instance->ShowLoading();
    instance->OnGameServiceError("ERROR_UNKNOW");
    instance->ShowRewardItemsDialog({});
    EXPECT_TRUE(log.Sink().Contains("`Loading Object` has not been set"));
    EXPECT_TRUE(log.Sink().Contains("`Message Dialog` has not been set"));
    EXPECT_TRUE(log.Sink().Contains("Reward Items Dialog` has not been set"));
    // Without an overlay, ShowLoading() must not raise the count, as the next overlay would then
    // never reach 0 and hide.
    EXPECT_EQ(GameInstance::CountLoading(), 0);
}

TEST_F(GameInstanceTest, TheRewardDialogListsTheReceivedItems) {
    auto item = std::make_shared<player::PlayerItem>();
    // The fixture's database is empty, so the id has no title to look up and the dialog falls back
    // to the id itself.
    item->SetDataId("unknown_sword");
    item->SetAmount(3);
    // The null entry is skipped: the text checked below has one line and no gap for it.
    instance_->ShowRewardItemsDialog({item, nullptr});
    UIRewardItemsDialog& dialog = *instance_->rewardItemsDialog.Get();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.textItems->GetText(), "unknown_sword x3");
    instance_->HideRewardItemsDialog();
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(GameInstanceTest, PurchasingIsAStandIn) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(GameInstance::IsPurchasingInitialized());
    instance_->Purchase("gems_small");
    // Purchase() answers with a single warning and does nothing else the log would count as one.
    EXPECT_EQ(log.Sink().Texts(LogLevel::Warning).size(), 1u);
    instance_->SetupPurchasing();
    EXPECT_TRUE(log.Sink().Contains("[IAP_INIT]: Initialized without purchasing"));
}

}  // namespace
}  // namespace vantorra::app
