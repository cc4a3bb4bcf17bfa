// The content maker's tools of `vantorra play`: the pack watcher swaps a good save into the
// running game (keeping the player's data) and keeps the old content on a broken one, showing its
// errors; the maker's mode opens every stage, grants by script and leaves the player's data
// directory alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameInstance.h"
#include "cli/ContentWatcher.h"
#include "cli/MakerMode.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/ScriptDriver.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/app/GameScenes.h"
#include "service/rules/RulesGameService.h"
#include "support/DocExamples.h"

namespace vantorra::cli {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a check on its text
// fails with nothing to show instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file. The write time read and moved forward next is therefore the finished one; a stream
    // still open could write later and set the time back to the clock.
    std::ofstream(path, std::ios::trunc) << text;
    // Saves within one tick of the file system's clock would look unchanged.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
}

// "a/{b,c/{d,e}}" stands for a/b, a/c/d and a/c/e, as the docs write path families.
std::vector<std::string> ExpandBraces(const std::string& text) {
    // Each call expands the first outermost group and hands the rest to itself. For
    // "a/{b,c/{d,e}}" the brace at 2 opens the group, the choices are "b" and "c/{d,e}", and the
    // calls on "a/b" and "a/c/{d,e}" give a/b, a/c/d and a/c/e, in that order. Text without a
    // brace ends the recursion as itself.
    const size_t open = text.find('{');
    if (open == std::string::npos) return {text};
    int depth = 0;
    size_t close = open, start = open + 1;
    std::vector<std::string> choices;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) {
            close = i;
            break;
        }
        // A comma splits only at depth 1. The one in "{d,e}" above is met at depth 2 and stays in
        // its choice, to be split by the call that gets "a/c/{d,e}".
        if (text[i] == ',' && depth == 1) {
            choices.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last choice has no comma after it, so it is taken here, up to the closing brace. A group
    // without commas has this one choice alone.
    choices.push_back(text.substr(start, close - start));
    std::vector<std::string> out;
    for (const std::string& choice : choices) {
        for (const std::string& expanded :
             ExpandBraces(text.substr(0, open) + choice + text.substr(close + 1)))
            out.push_back(expanded);
    }
    return out;
}

// Logs a new guest in from the title screen, giving "Maker" as the name. The text ends in a
// newline, so further commands can be appended straight after it, as the binary's test below does
// with its grants.
constexpr const char* kNewGuest = R"(
wait 2
click Canvas/ClickStart
wait 1
click Canvas/LoginDialog/Guest
wait 1
type Overlay/InputDialog/Card/Input Maker
click Overlay/InputDialog/Card/Buttons/Ok
wait 3
)";

// A copy of the shipped pack, and the game on it in a headless world with a guest logged in.
class PlayToolsTest : public ::testing::Test {
protected:
    // The process id and the test's name make the directory unique, so tests run at once in
    // several processes do not share a pack or a save. What an earlier process with the same id
    // may have left is removed first.
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("vantorra-play-tools-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_ / "data");
        // The tests rewrite files of the pack, so they work on a copy; the source tree must stay
        // as it is for the other tests that read it.
        fs::copy(VANTORRA_SOURCE_DIR "/content/default", directory_ / "pack",
                 fs::copy_options::recursive);
        engine::Input::Reset();
        engine::Device::SetDataDirectory(directory_ / "data");
        // Input, device, game state and settings belong to the process, not to the fixture. They
        // are reset before this test's settings are opened, since EndProcess also closes settings:
        // called after Open, it would close the ones just opened.
        EndProcess();
        engine::Settings::Open(directory_ / "data" / "settings.json");
    }
    // The runner was built on a reference to the world, so it goes first, then the world, and only
    // then the process state. The directory is removed last, once the settings in it are closed.
    void TearDown() override {
        runner_.reset();
        world_.reset();
        EndProcess();
        engine::Input::Reset();
        fs::remove_all(directory_);
    }
    // Does between two tests what the end of the process does for the real program. It is run on
    // both sides of each test, so that neither starts with a player or settings from the one
    // before.
    static void EndProcess() {
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
    }

    // The ASSERTs in here return from this function alone. A caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE, or it would go on with a world that may not exist.
    void StartGame(bool maker) {
        auto content = data::loader::LoadContentPack(directory_ / "pack");
        ASSERT_TRUE(content.Ok());
        scenes::GameOptions options;
        options.database = std::move(content.database);
        // The stages are opened in the database before the scenes are registered with the options
        // that hold it, so the game starts on the changed content.
        if (maker) OpenEveryStage(*options.database);
        // The guest's login goes through the service, so the password cost is put at its minimum
        // to keep the tests quick. A service of another type fails the cast and is left as it is.
        options.configureService = [](service::BaseGameService& service) {
            if (auto* rules = dynamic_cast<service::RulesGameService*>(&service))
                rules->SetPasswordCost(service::PasswordCost::Minimum());
        };
        world_ = std::make_unique<engine::World>();
        scenes::RegisterGameScenes(*world_, options);
        runner_ = std::make_unique<frontend::HeadlessRunner>(*world_, 1280, 720);
        engine::Screen::SetSize(1280, 720);
        world_->LoadScene(scenes::kFirstScene);
        // The banner is added to the world after the first scene is loaded, and before the login
        // script moves on from that scene.
        if (maker) AddMakerBanner(*world_);
        ASSERT_EQ(Run(kNewGuest), "");
    }

    // Plays a script on the running world and returns what the driver printed; the tests take an
    // empty string as every line having passed. The driver is new on each call, while the world
    // carries the state on, so a later call continues where the last one left the screen.
    std::string Run(const std::string& script) {
        frontend::ScriptDriver driver(runner_->Driver(), {});
        // The maker's commands are known to the driver in both modes; a game started with
        // StartGame(false) differs in its content and banner, not in the script's vocabulary.
        AddMakerCommands(driver);
        std::istringstream in(script);
        std::ostringstream out;
        // "script" is the name the driver puts before a line's number, which is why a refusal of
        // the first line is looked for as "script:1:".
        driver.Run(in, "script", out);
        return out.str();
    }
    fs::path Pack(const char* file) const { return directory_ / "pack" / file; }

    // Captures the log for as long as the fixture lives. The watcher's test searches these lines
    // for the warning about the misspelt field.
    engine::ScopedLogCapture quiet_;
    fs::path directory_;
    // Declared before the runner, so that the runner is destroyed first even when TearDown has not
    // released them.
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<frontend::HeadlessRunner> runner_;
};

TEST_F(PlayToolsTest, AGoodSaveIsSwappedInAndABrokenOneKeepsTheOldContentWithItsErrors) {
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    ContentWatcher* watcher = ContentWatcher::Add(*world_, directory_ / "pack",
                                                  PackLoader(directory_ / "pack"));
    ASSERT_EQ(Run("click Canvas/Nav/Shop\nwait 2\n"), "");
    const std::string title = "Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_TAVERN/Title";
    ASSERT_EQ(Run("expect-text " + title + " \"Tavern Recruits\"\n"), "");
    const auto player = player::Player::CurrentPlayer();
    ASSERT_NE(player, nullptr);
    // The player, the count of items and the database's address are kept from before the first
    // swap. Afterwards the first two must be the same and the address must differ: new content
    // under unchanged player data.
    const size_t owned = player::PlayerItem::DataMap().Size();
    const data::GameDatabase* before = data::GameDatabase::Current();

    // Nothing saved: one look a second finds nothing to do.
    ASSERT_EQ(Run("wait 1.5s\n"), "");
    EXPECT_EQ(watcher->Reloads(), 0);

    // A good save: within a second the shop shows the new title, the player is the same.
    const std::string boxes = ReadFile(Pack("lootboxes.json"));
    std::string renamed = boxes;
    // Both titles have 15 characters, so the file keeps its size and the change shows in its text
    // and write time alone.
    renamed.replace(renamed.find("Tavern Recruits"), 15, "Tavern Regulars");
    WriteFile(Pack("lootboxes.json"), renamed);
    // The wait is a little over the one second between two looks, so the watcher finds the file by
    // itself here. The later saves call CheckNow instead and need no such wait.
    ASSERT_EQ(Run("wait 1.1s\nwait 3\n"), "");
    EXPECT_EQ(watcher->Reloads(), 1);
    EXPECT_EQ(Run("expect-active Canvas/Body/Shop true\n"), "") << "back on the open tab";
    EXPECT_NE(data::GameDatabase::Current(), before);
    EXPECT_EQ(Run("expect-text " + title + " \"Tavern Regulars\"\n"), "");
    EXPECT_EQ(world_->ActiveSceneName(), scenes::kManageScene);
    // Compares the pointers, not the names: the player's object itself has to survive the swap,
    // not be loaded again as an equal one.
    EXPECT_EQ(player::Player::CurrentPlayer(), player);
    EXPECT_EQ(player::PlayerItem::DataMap().Size(), owned);
    EXPECT_EQ(Run("expect-active Watcher/Errors false\n"), "");

    // A broken save: the content stays, the errors show and name the file.
    const data::GameDatabase* good = data::GameDatabase::Current();
    // The JSON stops in the middle of an object, as a half-finished save would, so it cannot be
    // parsed at all.
    WriteFile(Pack("lootboxes.json"), "{ \"lootBoxes\": [ { \"id\": ");
    watcher->CheckNow();
    EXPECT_EQ(watcher->Refused(), 1);
    EXPECT_EQ(data::GameDatabase::Current(), good);
    // The title asked for is the one from the last good save, not the shipped one. This tells
    // content that stayed from content that fell back to the start.
    ASSERT_EQ(Run("wait 1\nexpect-active Watcher/Errors true\n"
                  "expect-text " + title + " \"Tavern Regulars\"\n"),
              "");
    std::string shown;
    ASSERT_TRUE(frontend::UiDriver::ReadText(*world_->FindByPath("Watcher/Errors/Text"), shown));
    EXPECT_NE(shown.find("lootboxes.json"), std::string::npos) << shown;
    EXPECT_EQ(player::PlayerItem::DataMap().Size(), owned);

    // Mended but for a misspelt field: the content comes in, and the warning shows on screen
    // and in the log.
    std::string misspelt = boxes;
    // The quotes count towards the 7 characters replaced. The first "title" in the file belongs to
    // the first box, which is why the warning below points to /lootBoxes/0.
    misspelt.replace(misspelt.find("\"title\""), 7, "\"titel\"");
    WriteFile(Pack("lootboxes.json"), misspelt);
    watcher->CheckNow();
    // An unknown field is a warning, so the save counts as a reload (1 before, now 2) although the
    // error panel is shown for it.
    EXPECT_EQ(watcher->Reloads(), 2);
    ASSERT_EQ(Run("wait 2\nexpect-active Watcher/Errors true\n"), "");
    ASSERT_TRUE(frontend::UiDriver::ReadText(*world_->FindByPath("Watcher/Errors/Text"), shown));
    EXPECT_NE(shown.find("lootboxes.json: /lootBoxes/0 (BOX_TAVERN)/titel: unknown field "
                         "\"titel\" (ignored)"),
              std::string::npos)
        << shown;
    bool logged = false;
    // The capture holds all lines logged since the test began, so the warning is searched for
    // among them by level and text rather than expected at a fixed place.
    for (const auto& line : quiet_.Lines()) {
        logged |= line.level == engine::LogLevel::Warning &&
                  line.text.find("unknown field \"titel\"") != std::string::npos;
    }
    EXPECT_TRUE(logged);

    // Mended: the warnings go and the mended content comes in.
    WriteFile(Pack("lootboxes.json"), boxes);
    watcher->CheckNow();
    EXPECT_EQ(watcher->Reloads(), 3);
    // The shop is opened again before its title is read, which must now be the shipped one.
    ASSERT_EQ(Run("wait 2\nexpect-active Watcher/Errors false\nclick Canvas/Nav/Shop\nwait 2\n"
                  "expect-text " + title + " \"Tavern Recruits\"\n"),
              "");
}

TEST_F(PlayToolsTest, TheMakersCommandsGrantOpenEveryStageAndMoveTheClock) {
    ASSERT_NO_FATAL_FAILURE(StartGame(true));
    const int gems = player::PlayerCurrency::HardCurrency()->Amount();
    size_t aerins = 0;
    // Each comparison adds 1 or 0, so this counts the copies of AERIN the new guest owns before
    // the grant.
    for (const auto& [id, item] : player::PlayerItem::DataMap()) aerins += item->DataId() == "AERIN";
    const int64_t clock = engine::Device::NowTicks();
    // The item clicked is numbered past the copies counted above, so it exists only if the grant
    // worked: with 1 owned before, 2 more make 3, and the script clicks number 2. The locks
    // checked at the end belong to a later stage and a later chapter, which a new guest has not
    // earned.
    ASSERT_EQ(Run(std::string("expect-text Maker/Banner/Text \"") + kMakerBannerText + "\"\n" +
                  "grant GEM 1000\ngrant-item AERIN 2\nadvance-clock 10m\n"
                  "click Canvas/Nav/Heroes\nwait 2\nclick-item AERIN " +
                  std::to_string(aerins + 1) + "\nclick Canvas/Nav/Stages\nwait 1\n"
                  "expect-active Canvas/Body/Stages/Stages/Chapter1/STAGE_1_2/Lock false\n"
                  "expect-active Canvas/Body/Stages/Chapters/3/Lock false\n"),
              "");
    EXPECT_EQ(player::PlayerCurrency::HardCurrency()->Amount(), gems + 1000);
    // 10m is 600 seconds. The comparison is "at least" because the clock may also move on while
    // the script runs.
    EXPECT_GE(engine::Device::NowTicks() - clock, 600 * engine::kTicksPerSecond);

    // Refused before anything runs, or when run, with the reason.
    for (const char* line : {"grant GEM", "grant GEM 0", "grant GEM lots", "grant-item",
                             "grant-item AERIN 0", "grant-item AERIN 1001", "advance-clock", "advance-clock 10x",
                             "advance-clock 400d"}) {
        SCOPED_TRACE(line);
        // The position is enough here, as the lines fail for different reasons: a missing
        // argument, an amount out of range, a word for a number, an unknown unit. The two checks
        // after the loop hold the reason's text as well.
        EXPECT_NE(Run(line).find("script:1:"), std::string::npos);
    }
    EXPECT_NE(Run("grant SHELLS 5").find("there is no currency \"SHELLS\""), std::string::npos);
    EXPECT_NE(Run("grant-item NOBODY").find("there is no item \"NOBODY\""), std::string::npos);
    // The balance is still the one after the single good grant, so none of the refused lines paid
    // anything out.
    EXPECT_EQ(player::PlayerCurrency::HardCurrency()->Amount(), gems + 1000);
}

// The second path ends in a slash, which gives it an empty last component. Appending "-maker" to
// it as it stands would name a folder inside the player's directory; both spellings must give the
// same sibling.
TEST(MakerDataDirectory, SitsBesideTheGivenOne) {
    EXPECT_EQ(MakerDataDirectory("/home/a/.local/share/vantorra"),
              fs::path("/home/a/.local/share/vantorra-maker"));
    EXPECT_EQ(MakerDataDirectory("/home/a/.local/share/vantorra/"),
              fs::path("/home/a/.local/share/vantorra-maker"));
}

// The binary as a maker runs it: with no --data-dir, nothing is written to the player's data
// directory; with one, that one is used.
TEST(MakerModeBinary, LeavesThePlayersDataDirectoryUntouched) {
    const fs::path root = fs::temp_directory_path() /
                          ("vantorra-maker-binary-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "xdg");
    {
        // The inner block closes the script's stream, so the whole text is on disk before the
        // binary reads it.
        std::ofstream script(root / "run.script");
        script << kNewGuest << "grant GEM 5\ngrant-item AERIN\n";
    }
    auto run = [&](const std::string& extra) {
        // XDG_DATA_HOME points into the test's folder, so the default data directory is looked for
        // there and not in the home of whoever runs the tests. `extra` stands before `play`, where
        // the program takes its general options.
        const std::string command = "XDG_DATA_HOME=\"" + (root / "xdg").string() + "\" \"" +
                                    VANTORRA_BINARY + "\" " + extra +
                                    " play --headless --maker --content \"" VANTORRA_SOURCE_DIR
                                    "/content/default\" --script \"" +
                                    (root / "run.script").string() + "\" >\"" +
                                    (root / "out.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        // A run that did not exit by itself gives -1, which no expected code equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run(""), 0) << ReadFile(root / "out.txt");
    EXPECT_FALSE(fs::exists(root / "xdg" / "vantorra")) << "the player's directory was made";
    EXPECT_TRUE(fs::exists(root / "xdg" / "vantorra-maker" / "QelmarDb.sqlite3"));
    // The run must also name the directory it uses, so that a maker sees where the separate save
    // lies.
    EXPECT_NE(ReadFile(root / "out.txt").find("vantorra-maker"), std::string::npos);

    ASSERT_EQ(run("--data-dir \"" + (root / "given").string() + "\""), 0)
        << ReadFile(root / "out.txt");
    EXPECT_TRUE(fs::exists(root / "given" / "QelmarDb.sqlite3"));
    EXPECT_FALSE(fs::exists(root / "xdg" / "vantorra"));
    fs::remove_all(root);
}

// A maker watching the pack sees a failed line and the script goes on; without --watch the first
// failure ends it. Either way the run ends with 1.
TEST(MakerModeBinary, UnderWatchAFailedLineIsShownAndTheNextOneRuns) {
    const fs::path root =
        fs::temp_directory_path() / ("vantorra-maker-watch-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "xdg");
    std::ofstream(root / "run.script") << "wait 2\nexpect-text Canvas/NoSuchThing x\nscreenshot "
                                       << (root / "after.png").string() << "\n";
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "--watch" : "no --watch");
        // The picture of an earlier round would pass for one made in this round.
        fs::remove(root / "after.png");
        const std::string command =
            "XDG_DATA_HOME=\"" + (root / "xdg").string() + "\" timeout 60 \"" + VANTORRA_BINARY +
            "\" --data-dir \"" + (root / "data").string() + "\" play --headless --maker " +
            (watch ? "--watch " : "") +
            "--content \"" VANTORRA_SOURCE_DIR "/content/default\" --script \"" +
            (root / "run.script").string() + "\" >\"" + (root / "out.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        // `timeout` itself ends with 124 when the time runs out, so a watching run that hangs is
        // not taken for one that ended with the expected 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << ReadFile(root / "out.txt");
        EXPECT_NE(ReadFile(root / "out.txt").find("run.script:2: expect-text Canvas/NoSuchThing x"),
                  std::string::npos)
            << ReadFile(root / "out.txt");
        // One comparison holds both rounds: without --watch the picture must be absent, with it
        // present.
        EXPECT_EQ(fs::exists(root / "after.png"), watch) << "the line after the failed one";
    }
    fs::remove_all(root);
}

// --list-paths walks from the login to a battle and names each path's scene.
TEST(ListPathsBinary, NamesThePathsOfTheLoginManageAndBattleScenes) {
    const fs::path out = fs::temp_directory_path() /
                         ("vantorra-list-paths-test-" + std::to_string(::getpid()) + ".txt");
    // The listing is read back from stdout alone; stderr is dropped so that log lines cannot mix
    // with the paths.
    const std::string command = std::string("\"") + VANTORRA_BINARY +
                                "\" play --list-paths --content \"" VANTORRA_SOURCE_DIR
                                "/content/default\" >\"" + out.string() + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string paths = ReadFile(out);
    fs::remove(out);
    for (const char* line : {"LoginScene\tCanvas/ClickStart\n", "ManageScene\tCanvas/Nav/Shop\n",
                             "BattleScene\tPlayerFormation/Slot0\n"}) {
        EXPECT_NE(paths.find(line), std::string::npos) << line;
    }

    // Every path the scripts doc names is one of them. A path through a content id
    // ("<box>/Pack<n>") is held to the list up to the id, whose entries the walk does not fill.
    const std::string doc =
        test::DocSectionText(VANTORRA_SOURCE_DIR "/docs/scripts.md", "## Paths");
    std::vector<std::string> named;
    // Backticks are taken in pairs. Moving `open` to the closing one makes the loop's step search
    // after it, so the text between two quoted tokens is not read as a token itself.
    for (size_t open = doc.find('`'); open != std::string::npos; open = doc.find('`', open + 1)) {
        const size_t close = doc.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string token = doc.substr(open + 1, close - open - 1);
        open = close;
        // A token without a slash is no path below a root object, and one with a space is a whole
        // command line; neither is looked up.
        if (token.find('/') == std::string::npos || token.find(' ') != std::string::npos) continue;
        for (std::string path : ExpandBraces(token)) {
            // Cuts at the last slash before the first "<". In "A/B/<box>/Pack<n>" the "<" is at 4
            // and the slash at 3, which leaves "A/B".
            if (const size_t id = path.find('<'); id != std::string::npos)
                path = path.substr(0, path.rfind('/', id));
            named.push_back(path);
        }
    }
    // With no paths found the loop below would pass without checking anything, so a renamed or
    // reformatted section fails here instead.
    EXPECT_GT(named.size(), 20u) << "the Paths section names no paths";
    // The tab in front and the newline or tab behind make the match a whole path, so one that is
    // merely the start or the end of a longer path does not count.
    for (const std::string& path : named) {
        // A hidden object's line ends in "\t(hidden)".
        EXPECT_TRUE(paths.find("\t" + path + "\n") != std::string::npos ||
                    paths.find("\t" + path + "\t") != std::string::npos)
            << path;
    }
}

// The complete small pack of docs/content-format.md, copied out of the page: it checks clean with
// the output the page prints, and its stage plays.
TEST(ContentDocBinary, TheSmallPackChecksAsPrintedAndPlays) {
    const fs::path root = fs::temp_directory_path() /
                          ("vantorra-small-pack-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "pack");
    const auto fences =
        test::DocFences(VANTORRA_SOURCE_DIR "/docs/content-format.md", "## A complete small pack");
    std::string expected;
    for (const test::DocFence& fence : fences) {
        // The fence without a language holds the output the page prints. If the section had
        // several, the last would be the one compared.
        if (fence.info.empty()) expected = fence.body;
        // The label is the file's name with one character of quoting on each side, which the next
        // line strips: a label of 12 characters gives the 10 in the middle. At least 3 are needed
        // for a name to remain.
        if (fence.info != "json" || fence.label.size() < 3) continue;
        std::ofstream(root / "pack" / fence.label.substr(1, fence.label.size() - 2)) << fence.body;
    }
    auto run = [&](const std::string& arguments) {
        const std::string command = "HOME=\"" + root.string() + "\" XDG_DATA_HOME=\"" +
                                    root.string() + "\" \"" + VANTORRA_BINARY + "\" --data-dir \"" +
                                    (root / "data").string() + "\" " + arguments + " >\"" +
                                    (root / "out.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string pack = (root / "pack").string();
    EXPECT_EQ(run("content check \"" + pack + "\""), 0);
    std::string printed = ReadFile(root / "out.txt");
    // The page writes DIR where the real run prints this test's temporary path. The first
    // occurrence is put back to DIR, so the rest can be compared exactly.
    if (const size_t at = printed.find(pack); at != std::string::npos)
        printed.replace(at, pack.size(), "DIR");
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(run("battle --stage STAGE_1 --content \"" + pack + "\""), 0)
        << ReadFile(root / "out.txt");
    EXPECT_NE(ReadFile(root / "out.txt").find("STAGE_1: "), std::string::npos);
    fs::remove_all(root);
}

// The lines docs/content-format.md quotes from `content check` on the shipped pack (the languages
// and their keys, the definitions' texts) are lines it prints today.
TEST(ContentDocBinary, TheShippedPackChecksAsTheFormatPageQuotes) {
    const fs::path out = fs::temp_directory_path() /
                         ("vantorra-shipped-check-" + std::to_string(::getpid()) + ".txt");
    const std::string command = std::string("\"") + VANTORRA_BINARY +
                                "\" content check \"" VANTORRA_SOURCE_DIR "/content/default\" >\"" +
                                out.string() + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The newline in front lets the first printed line match the same "\n" + line + "\n" pattern
    // as the others.
    const std::string printed = "\n" + ReadFile(out);
    fs::remove(out);
    const std::string doc = ReadFile(VANTORRA_SOURCE_DIR "/docs/content-format.md");
    for (const std::string prefix : {"languages: ENG ", "definitions: "}) {
        SCOPED_TRACE(prefix);
        bool quoted = false;
        // Looks for the prefix right after a backtick, so the page's mentions of it in running
        // text are passed over. Each quotation found is checked, not just the first.
        for (size_t at = doc.find("`" + prefix); at != std::string::npos;
             at = doc.find("`" + prefix, at + 1)) {
            const size_t end = doc.find('`', at + 1);
            ASSERT_NE(end, std::string::npos);
            const std::string line = doc.substr(at + 1, end - at - 1);
            EXPECT_NE(printed.find("\n" + line + "\n"), std::string::npos)
                << "the page quotes \"" << line << "\"; content check printed:" << printed;
            quoted = true;
        }
        // A page that no longer quotes such a line would leave the loop empty and the test green;
        // this makes it fail.
        EXPECT_TRUE(quoted) << "the page quotes no such line";
    }
}

// `vantorra preview` on the shipped pack: an item's numbers at a level and after an evolution, a
// stage's foes with their power and its drop chances, and clear refusals.
TEST(PreviewBinary, ShowsAnItemAndAStageAndRefusesWhatIsNotThere) {
    const fs::path out = fs::temp_directory_path() /
                         ("vantorra-preview-test-" + std::to_string(::getpid()));
    fs::create_directories(out);
    // Returns the exit code and puts stdout and stderr together in `text`, so the results and the
    // refusals are searched in the same way.
    auto run = [&](const std::string& arguments, std::string& text) {
        const std::string command = std::string("\"") + VANTORRA_BINARY +
                                    "\" preview --content \"" VANTORRA_SOURCE_DIR
                                    "/content/default\" " + arguments + " >\"" +
                                    (out / "out.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        text = ReadFile(out / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string text;
    ASSERT_EQ(run("--item AERIN --level 10 --screenshot \"" + (out / "aerin.png").string() + "\"",
                  text),
              0)
        << text;
    for (const char* line : {"AERIN \"Aerin Brightshield\": CharacterItem, tier COMMON, level 10 of 20",
                             "Power: ", "shield_bash \"Shield Bash\": cooldown", "Sell price: ",
                             "Level-up price: ", "Evolves into AERIN_DAWN"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // The picture's content is not examined; the size tells a written image from an empty or
    // barely started file.
    EXPECT_GT(fs::file_size(out / "aerin.png"), 1000u);
    ASSERT_EQ(run("--item AERIN --evolve 1", text), 0) << text;
    // rfind with position 0 can match only at the start, so the output must open with the evolved
    // item's id and not just mention it.
    EXPECT_EQ(text.rfind("AERIN_DAWN ", 0), 0u) << text;

    ASSERT_EQ(run("--stage STAGE_1_2", text), 0) << text;
    for (const char* line : {"Wave 1:", "GOBLIN \"Bog Goblin\" level 2, power ", "% of draws",
                             "Drops:", "IRON_SWORD \"Iron Sword\": 20%", "Opens: STAGE_1_3"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }

    struct Case {
        const char* arguments;
        int code;
        const char* says;
    };
    // The last two cases break the same rule from both sides: an item and a stage together, and
    // neither of them, get the same refusal.
    for (const Case& c :
         {Case{"--item NOPE", 2, "There is no item \"NOPE\""},
          Case{"--stage NOPE", 2, "There is no stage \"NOPE\""},
          Case{"--item AERIN --evolve 9", 2, "does not evolve"},
          Case{"--item AERIN --level 0", 2, "--level must be 1 or more"},
          Case{"--item AERIN --stage STAGE_1_1", 2, "one of them"}, Case{"", 2, "one of them"}}) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments, text), c.code) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace vantorra::cli
