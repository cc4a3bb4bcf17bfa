// The game from its first scene, driven by UI scripts as a player would: a first start through
// tap-to-start, the login dialog, a guest login and the profile-name prompt into the manage
// scene; a second start of the program that logs in with the stored token, then logs out; an
// account made in the register dialog; a database file that cannot be opened; and a second
// login scene manager.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/GameInstance.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/ScriptDriver.h"
#include "player/PlayerTables.h"
#include "scenes/app/GameScenes.h"
#include "scenes/app/LoginSceneManager.h"
#include "service/rules/RulesGameService.h"
#include "support/DocExamples.h"

namespace vantorra::scenes {
namespace {

// Runs the whole game headless: `Start` sets up the program's state anew, loads the first scene,
// plays a script and returns the driver's exit code. Process-wide state is dropped at the
// beginning of each `Start`, while the files in `directory_` stay until the test removes them. Two
// calls in a row therefore act like two runs of the program on one device. The world lives only as
// long as the call, so anything to be learned from its objects has to be read in the `before` and
// `after` hooks. The last test skips `Start` and builds the login scene in a world of its own.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Clearing the directory first removes what an aborted run with the same id may have left.
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-game-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::Device::SetDataDirectory(directory_);
    }
    void TearDown() override {
        // Undoes what the music test turns on. Done here, it also happens when that test stops at
        // a failed assertion.
        engine::Device::SetHasGraphicsDevice(false);
        // The process state and the settings are let go before the directory under them is
        // deleted.
        EndProcess();
        std::filesystem::remove_all(directory_);
    }

    // What ending the program forgets: every process-wide table and the settings in memory.
    static void EndProcess() {
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
    }

    using WorldCheck = std::function<void(engine::World&)>;
    // One start of the program running `script`; answers the driver's exit code and its messages.
    // `before` runs once the first scene is up, `after` once the script has run.
    int Start(const std::string& script, std::string& errors, std::string backend = kSqliteBackend,
              const WorldCheck& before = {}, const WorldCheck& after = {}) {
        // Resetting here, and not at the end, lets a second call begin like a new process whatever
        // the first one left behind.
        EndProcess();
        engine::Settings::Open(directory_ / "settings.json");
        auto content = data::loader::LoadContentPack(VANTORRA_SOURCE_DIR "/content/default");
        // An ASSERT macro returns without a value, which does not compile in a function returning
        // int, so this is an EXPECT and the run goes on after a failure.
        EXPECT_TRUE(content.Ok());
        GameOptions options;
        options.database = std::move(content.database);
        options.backend = std::move(backend);
        options.configureService = [](service::BaseGameService& service) {
            // The cheapest password cost keeps registering and logging in quick. A service that is
            // not rules-based is left as it is.
            if (auto* rules = dynamic_cast<service::RulesGameService*>(&service)) {
                rules->SetPasswordCost(service::PasswordCost::Minimum());
            }
        };
        // Declared before the runner, which is built on it, so the runner is destroyed first.
        engine::World world;
        RegisterGameScenes(world, options);
        frontend::HeadlessRunner runner(world, 1280, 720);
        world.LoadScene(kFirstScene);
        // The callback answers an empty string for success and otherwise the error to report, so
        // by default a script that takes a screenshot fails.
        frontend::ScriptDriver driver(runner.Driver(), [this](const std::string&) {
            return acceptScreenshots_ ? std::string() : std::string("no screenshots in this test");
        });
        if (before) before(world);
        std::istringstream in(script);
        std::ostringstream out;
        const int code = driver.Run(in, "script", out);
        // The hook runs whether or not the script passed, so it cannot rely on the state the
        // script was meant to reach.
        if (after) after(world);
        errors = out.str();
        return code;
    }

    // Captures the log during a test; the damaged-database test searches it.
    engine::ScopedLogCapture quiet_;
    std::filesystem::path directory_;
    // A script's screenshot command succeeds without writing anything.
    bool acceptScreenshots_ = false;
};

// Needs an empty data directory, since a stored login would skip the dialog. The empty name is
// tried first: its message must lead back to the prompt, where the script then types Aria.
constexpr const char* kFirstStart = R"(
wait 2
expect-active Canvas/ClickStart true
expect-active Canvas/LoginDialog false
expect-text Canvas/ClickStart/Label "Tap to start"
click Canvas/ClickStart
wait 1
# No stored login yet: the login form, and no error message.
expect-active Canvas/ClickStart false
expect-active Canvas/LoginDialog true
expect-active Overlay/MessageDialog false
click Canvas/LoginDialog/Guest
wait 1
expect-active Overlay/InputDialog true
expect-text Overlay/InputDialog/Card/Content "Enter your King name"
click Overlay/InputDialog/Card/Buttons/Ok
wait 1
expect-text Overlay/MessageDialog/Card/Content "Name is empty"
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
expect-active Overlay/InputDialog true
type Overlay/InputDialog/Card/Input Aria
click Overlay/InputDialog/Card/Buttons/Ok
wait 2
expect-active Overlay/Loading false
expect-text Canvas/Header/Player/Name Aria
expect-text Canvas/Header/Player/Level/Text "Level 1"
expect-active Canvas/Header/Stamina/Timer true
expect-text Canvas/TitleBar/Title Home
)";

// Has to follow kFirstStart on the same directory: it types no name and no password, so Aria can
// only come from what the first run stored.
constexpr const char* kSecondStart = R"(
wait 2
click Canvas/ClickStart
wait 2
expect-active Overlay/InputDialog false
expect-text Canvas/Header/Player/Name Aria
# Logging out (in the settings) forgets the stored login: the next tap asks again.
click Canvas/Header/Settings
wait 1
click Canvas/Settings/Card/Buttons/Logout
wait 2
expect-active Canvas/ClickStart true
click Canvas/ClickStart
wait 1
expect-active Canvas/LoginDialog true
)";

TEST_F(GameStartTest, AGuestNamesTheKingAndTheNextStartGoesStraightToTheManageScene) {
    for (const char* backend : {kSqliteBackend, kDocstoreBackend}) {
        SCOPED_TRACE(backend);
        // The second backend must not find the login left by the first, or its first start would
        // skip the login dialog.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        std::string errors;
        // Asserted, because the second start means nothing without the guest this one creates.
        ASSERT_EQ(Start(kFirstStart, errors, backend), 0) << errors;
        ASSERT_EQ(Start(kSecondStart, errors, backend), 0) << errors;
    }
}

// The user name is not typed again in the login form, so the refused login is for the account just
// made, and the password alone is wrong.
TEST_F(GameStartTest, ANewAccountReturnsToTheLoginFormAndAWrongPasswordIsRefused) {
    std::string errors;
    ASSERT_EQ(Start(R"(
wait 2
click Canvas/ClickStart
wait 1
click Canvas/LoginDialog/CreateAccount
wait 1
expect-active Canvas/RegisterDialog true
type Canvas/RegisterDialog/Username ann
type Canvas/RegisterDialog/Password secret
type Canvas/RegisterDialog/PasswordConfirm secret
click Canvas/RegisterDialog/Buttons/Register
wait 1
# Registering does not log in: back to the login form, the user name carried over, and a word
# that the account is there.
expect-active Canvas/RegisterDialog false
expect-active Canvas/LoginDialog true
expect-text Canvas/LoginDialog/Username ann
expect-active Overlay/MessageDialog true
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
type Canvas/LoginDialog/Password wrong
click Canvas/LoginDialog/Buttons/Login
wait 1
expect-text Overlay/MessageDialog/Card/Content "Username or password is invalid"
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
expect-active Canvas/LoginDialog true
)",
                    errors),
              0)
        << errors;
}

// The script a reader of docs/scripts.md copies first runs as printed on a new player's game.
TEST_F(GameStartTest, TheScriptsDocFirstExampleRunsAsPrinted) {
    const auto fences = test::DocFences(VANTORRA_SOURCE_DIR "/docs/scripts.md");
    // Must stop the test here: front() on an empty container is undefined behaviour.
    ASSERT_FALSE(fences.empty());
    acceptScreenshots_ = true;
    std::string errors;
    EXPECT_EQ(Start(fences.front().body, errors), 0) << errors;
}

TEST_F(GameStartTest, ADatabaseThatCannotBeOpenedIsShownNotFatal) {
    {
        // The inner block closes the stream, so the bytes are on disk before the game opens the
        // file.
        std::ofstream damaged(directory_ / "QelmarDb.sqlite3", std::ios::binary);
        damaged << "this is not a database, just some bytes that are long enough to read";
    }
    std::string errors;
    ASSERT_EQ(Start(R"(
wait 2
expect-active Overlay/MessageDialog true
expect-text Overlay/MessageDialog/Card/Title Error
)",
                    errors, kSqliteBackend, {},
                    [](engine::World& world) {
                        // The reason runs to three lines: the card grows with its text, so the
                        // last line stays above the OK button.
                        auto* content = world.FindByPath("Overlay/MessageDialog/Card/Content")
                                            ->GetComponent<engine::LayoutElement>();
                        auto* card = world.FindByPath("Overlay/MessageDialog/Card")
                                         ->GetComponent<engine::RectTransform>();
                        EXPECT_GE(content->PreferredHeight(), 3 * 23.0f);
                        // The difference between card and text has to stay 182, so three lines of
                        // 23, which are 69, need a card of 251.
                        EXPECT_FLOAT_EQ(card->SizeDelta().y - content->PreferredHeight(), 240 - 58)
                            << "the card grew by what the text needs";
                    }),
              0)
        << errors;
    // Matches the logged text letter by letter, so a change of wording there has to be made here
    // too.
    EXPECT_TRUE(quiet_.Sink().Contains("`Game Service` component has not been attacted"));
}

TEST_F(GameStartTest, TheMusicLoopsAndATapPlaysTheTapSound) {
    // Only a run that can be heard plays (and decodes) its taps.
    engine::Device::SetHasGraphicsDevice(true);
    std::string errors;
    engine::AudioSource* tap = nullptr;
    engine::AudioSource* music = nullptr;
    // Carries the answer out of the hook: once `Start` returns, the world is gone and `tap` and
    // `music` point at destroyed objects.
    bool tapPlayedOnStart = false;
    // No wait follows the click, so the `after` hook looks right after the tap, before a short
    // sound could have ended.
    ASSERT_EQ(
        Start(
            "wait 2\nclick Canvas/ClickStart\n", errors, kSqliteBackend,
            [&](engine::World& world) {
                tap = world.FindByPath("GameInstance/Tap")->GetComponent<engine::AudioSource>();
                music = world.FindByPath("GameInstance/Music")->GetComponent<engine::AudioSource>();
                EXPECT_FALSE(tap->IsPlaying());
                EXPECT_TRUE(music->IsPlaying());
                EXPECT_TRUE(music->Loop());
            },
            [&](engine::World&) { tapPlayedOnStart = tap != nullptr && tap->IsPlaying(); }),
        0)
        << errors;
    EXPECT_TRUE(tapPlayedOnStart);
}

TEST_F(GameStartTest, ASecondLoginSceneManagerDestroysItself) {
    engine::World world;
    BuildLoginScene(world);
    LoginSceneManager* first = LoginSceneManager::Singleton();
    ASSERT_NE(first, nullptr);
    engine::GameObject* other = world.CreateObject("OtherManager");
    other->AddComponent<LoginSceneManager>();
    // The checks come after a full frame, so the second manager has had its turn to notice the
    // first and remove itself.
    world.Tick(0.016f);
    EXPECT_EQ(LoginSceneManager::Singleton(), first);
    // The whole object goes, not just the component on it.
    EXPECT_EQ(world.FindByPath("OtherManager"), nullptr);
    EXPECT_NE(world.FindByPath("LoginSceneManager"), nullptr);
}

}  // namespace
}  // namespace vantorra::scenes
