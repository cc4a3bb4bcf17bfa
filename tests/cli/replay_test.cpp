// Replays on the shipped content: a battle played by hand (scripted choices through
// ChooseAction, with every view shown) is recorded and played again headless on both stores and
// in the other window shape, event for event; a replay of another pack, a tampered choice and
// damaged files are refused or reported where they part; and the binary's `battle --replay` and
// `play --headless --replay` answer as printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BaseGamePlayManager.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/GamePlayManager.h"
#include "cli/balance/Replay.h"
#include "cli/balance/SimSession.h"
#include "data/GameDatabase.h"
#include "data/Skill.h"
#include "data/loader/ContentLoader.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Screen.h"
#include "frontend/UiDriver.h"
#include "scenes/battle/ReplayControls.h"

namespace vantorra::cli::balance {
namespace {

using battle::CharacterEntity;
using battle::GamePlayManager;

// Loads the default content pack, makes it the current database and gives the running test a
// scratch directory of its own. PlayByHand turns a live battle into a Replay, Run feeds a Replay
// back through RunReplay, and the tests compare the two or alter the Replay in between. The
// current database, the screen size and the run settings are static state shared by the whole
// process, so TearDown puts them back for the next test.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = data::loader::LoadContentPack(std::filesystem::path(VANTORRA_SOURCE_DIR) /
                                                    "content/default");
        ASSERT_TRUE(loaded.Ok());
        database_ = std::move(loaded.database);
        data::GameDatabase::SetCurrent(database_.get());
        // Process id and test name together keep test processes running side by side out of each
        // other's files. Clearing the directory first removes leftovers of an earlier process that
        // had the same id.
        scratch_ = std::filesystem::temp_directory_path() /
                   ("vantorra-replay-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
    }
    void TearDown() override {
        battle::BaseGamePlayManager::ResetRun();
        // SetCurrent holds a raw pointer while database_ owns the object, so the pointer is
        // cleared here, before the fixture's members are destroyed.
        data::GameDatabase::SetCurrent(nullptr);
        engine::Screen::SetSize(1280, 720);
        std::filesystem::remove_all(scratch_);
    }

    // The player's hand, as a script: a ready skill on the first target its scope takes, else an
    // attack on the last foe standing. Not auto play's pick, so the replay cannot lean on it.
    static void ChooseByHand(GamePlayManager& manager, CharacterEntity& active) {
        const auto foes = GamePlayManager::GetFoes(&active);
        for (size_t i = 0; i < active.Skills().size(); ++i) {
            const auto* skill =
                dynamic_cast<const battle::CharacterSkill*>(active.Skills()[i].get());
            // Skipped skills still count in i, because ChooseAction is given the skill's position
            // in Skills().
            if (skill == nullptr || !skill->IsReady() || skill->CastedSkill() == nullptr) continue;
            // The "-" stays as the target for a usage scope the switch does not list.
            std::string target = "-";
            switch (skill->CastedSkill()->usageScope) {
                case data::SkillUsageScope::Self:
                    target = battle::CharacterLabel(&active);
                    break;
                case data::SkillUsageScope::Ally:
                    target = battle::CharacterLabel(GamePlayManager::GetAllies(&active).front());
                    break;
                case data::SkillUsageScope::Enemy:
                case data::SkillUsageScope::All:
                    target = battle::CharacterLabel(foes.front());
                    break;
            }
            // A refused choice is no failure: the loop goes on to the next ready skill, and the
            // plain attack below is the last resort.
            if (manager.ChooseAction(static_cast<int>(i), target)) return;
        }
        // The attack takes the last foe where skills take the first. A failed ASSERT leaves this
        // helper alone, not the frame loop that called it.
        ASSERT_TRUE(manager.ChooseAction(CharacterEntity::ACTION_ATTACK,
                                         battle::CharacterLabel(foes.back())));
    }

    // A fresh guest plays the stage by hand (or on auto play) in the full battle scene on a
    // screen of this size; the recorder keeps it.
    Replay PlayByHand(Backend backend, const std::string& stage, uint32_t seed, int width,
                      int height, bool autoPlay = false) {
        engine::Screen::SetSize(width, height);
        // Declared outside the block because the recorder's callback fills it by reference and it
        // must outlive both recorder and session. It also ends the frame loop once it holds a
        // value.
        std::optional<Replay> kept;
        {
            SimSession session(backend, scratch_ / ("played-" + std::to_string(++played_)),
                               SimulationStartTicks(), scenes::BattleViews::Shown);
            std::string error;
            EXPECT_TRUE(session.NewGuest("hand", error)) << error;
            // The recorder has to exist before StartStage so that it sees the battle from its
            // first event. Being declared after the session, it is destroyed before it.
            ReplayRecorder recorder(backend, [&](const Replay& replay) { kept = replay; });
            // Seed and auto play are set ahead of StartStage, so the battle begins under them.
            battle::BaseGamePlayManager::SetRunSeed(seed);
            battle::BaseGamePlayManager::SetForcedAutoPlay(autoPlay);
            battle::BaseGamePlayManager::StartStage(*database_->Stages().Find(stage), nullptr);
            // The frame limit keeps a battle that never ends from hanging the test: 200000 frames
            // of 1/30 s are about 6667 s of game time.
            for (int frame = 0; frame < 200000 && !kept; ++frame) {
                session.World().Tick(1.0f / 30.0f);
                // Fetched anew in each frame, since there may be no manager or no active character
                // at that moment.
                GamePlayManager* manager = GamePlayManager::Singleton();
                CharacterEntity* active = manager != nullptr ? manager->ActiveCharacter() : nullptr;
                // A choice is made while a player character is active and idle. The IsDoingAction
                // check keeps the script from choosing again in the frames during which the chosen
                // action plays.
                if (!autoPlay && active != nullptr && active->IsPlayerCharacter() &&
                    !active->IsDoingAction())
                    ChooseByHand(*manager, *active);
            }
            // Lifts the forcing again, as the setting is static and would otherwise reach into the
            // replay or the next battle.
            battle::BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        }
        EXPECT_TRUE(kept.has_value()) << "the battle ended";
        // The missing battle is already reported by the EXPECT above. ASSERT cannot be used in a
        // function that returns a value, so an empty Replay goes back and the callers check its
        // choices before using it.
        return kept.value_or(Replay{});
    }

    // Plays the replay in a new directory at the given screen size. The size is set before
    // RunReplay starts, and the counter is shared with PlayByHand, so no two runs of a test meet
    // in one directory.
    ReplayCheck Run(const Replay& replay, int width, int height) {
        engine::Screen::SetSize(width, height);
        const std::filesystem::path place = scratch_ / ("replayed-" + std::to_string(++played_));
        std::filesystem::create_directories(place);
        return RunReplay(replay, place);
    }

    // Declared first and so destroyed last: log output made while the other members go away is
    // still captured.
    engine::ScopedLogCapture quiet_;
    std::unique_ptr<data::GameDatabase> database_;
    std::filesystem::path scratch_;
    int played_ = 0;
};

TEST_F(ReplayTest, AHandPlayedBattleReplaysEventForEventOnBothStoresInTheOtherShape) {
    struct Case {
        Backend backend;
        int width, height;
        bool autoPlay;
        float playback;  // the replay shown at x1, x2 or x4
    };
    // Auto play's choices are recorded as the hand's are: the replay feeds them back and draws
    // nothing for them.
    const Case cases[] = {{Backend::Sqlite, 1280, 720, false, 1},
                          {Backend::DocStore, 720, 1280, false, 4},
                          {Backend::Sqlite, 720, 1280, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backend == Backend::DocStore ? "docstore " : "sqlite ") +
                     std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.autoPlay ? " auto" : " by hand") + " x" + std::to_string(c.playback));
        // Seed 4 of the third stage fires volleys whose landing order once hung on the shape.
        const Replay played = PlayByHand(c.backend, "STAGE_1_3", 4, c.width, c.height, c.autoPlay);
        // Stops here if the battle never ended, because events.back() below must not be called on
        // an empty list.
        ASSERT_FALSE(played.choices.empty());
        EXPECT_EQ(played.autoPlay, c.autoPlay);
        EXPECT_EQ(played.pack, PackHash(*database_));
        EXPECT_NE(played.events.back().find("\"win\""), std::string::npos) << played.events.back();

        // Through the file, as `battle --replay` reads it.
        Replay read;
        std::string error;
        ASSERT_TRUE(ParseReplay(ReplayText(played), *database_, read, error)) << error;
        // Comparing the two texts covers whatever the file format holds, without a field by field
        // comparison of Replay.
        EXPECT_EQ(ReplayText(read), ReplayText(played));
        // The speed is static, so it goes back to 1 after the run; otherwise the next case would
        // record its battle at this case's speed.
        battle::BaseGamePlayManager::SetPlaybackSpeed(c.playback);
        // Height and width are swapped on purpose: a battle recorded at 1280x720 is replayed at
        // 720x1280.
        const ReplayCheck check = Run(read, c.height, c.width);
        battle::BaseGamePlayManager::SetPlaybackSpeed(1);
        EXPECT_TRUE(check.matches) << check.message << "\n  recorded: " << check.recorded
                                   << "\n  replayed: " << check.replayed;
    }
}

TEST_F(ReplayTest, ATamperedChoiceIsReportedAtTheFirstEventItChanges) {
    Replay replay = PlayByHand(Backend::Sqlite, "STAGE_1_2", 2, 1280, 720);
    ASSERT_FALSE(replay.choices.empty());
    // The first choice of the battle, aimed at another foe of the first wave (all still stand).
    battle::BattleChoice& first = replay.choices.front();
    // The second event is expected to open the first wave; the assertion below stops the test if
    // it does not.
    const nlohmann::json wave = nlohmann::json::parse(replay.events[1]);
    ASSERT_EQ(wave["event"], "wave_start");
    ASSERT_GE(wave["foes"].size(), 2u);
    std::string other;
    // Keeps the last foe that is not the recorded target: with foes F0, F1, F2 and target F1 the
    // result is F2. If the recorded target is "-", nothing is picked and the assertion below ends
    // the test.
    for (const auto& foe : wave["foes"])
        if (foe["id"] != first.target && first.target != "-") other = foe["id"];
    ASSERT_FALSE(other.empty());
    // The action becomes a plain attack as well, since the recorded one may be a skill that does
    // not take a foe.
    first.action = CharacterEntity::ACTION_ATTACK;
    first.target = other;
    long turnLine = -1;
    // Finds the line that announces the turn of the changed choice. The search ends at the first
    // match, as turnLine is then no longer negative.
    for (size_t i = 0; i < replay.events.size() && turnLine < 0; ++i) {
        const nlohmann::json line = nlohmann::json::parse(replay.events[i]);
        if (line["event"] == "turn" && line["turn"] == first.turn) turnLine = static_cast<long>(i);
    }
    ASSERT_GE(turnLine, 0);

    const ReplayCheck check = Run(replay, 720, 1280);
    EXPECT_FALSE(check.matches);
    // The turn line itself still agrees, and the action follows directly after it: a turn line at
    // index 2 means the first difference is at index 3.
    EXPECT_EQ(check.index, turnLine + 1) << "the action line of the changed turn";
    EXPECT_EQ(check.recorded, replay.events[static_cast<size_t>(check.index)]);
    // The quotes around the label keep F1 from matching inside F10.
    EXPECT_NE(check.replayed.find("\"" + other + "\""), std::string::npos) << check.replayed;
}

TEST_F(ReplayTest, DamagedOrForeignReplaysAreRefusedNamingTheField) {
    Replay good;
    good.pack = PackHash(*database_);
    good.stage = "STAGE_1_1";
    good.seed = 3;
    good.slots.push_back(ReplaySlot{0, ReplayItem{"AERIN", 10, ""}, {}});
    good.choices.push_back(battle::BattleChoice{1, "P0", CharacterEntity::ACTION_ATTACK, "F0"});
    good.events.push_back("{\"event\":\"battle_start\"}");
    const nlohmann::json base = nlohmann::json::parse(ReplayText(good));
    {
        // The undamaged base must parse, so that each refusal further down comes from the one
        // damage done to it.
        Replay read;
        std::string error;
        ASSERT_TRUE(ParseReplay(base.dump(), *database_, read, error)) << error;
    }
    // Damage is done to the JSON and not to a Replay, which allows values the struct cannot hold,
    // such as a seed of -1 or a missing target. The message is compared whole, so a change of
    // wording in the parser shows up here.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        std::string message;
    };
    // Computed from the loaded pack, so the expected message stays right when the content changes.
    const std::string hash = PackHash(*database_);
    const Case cases[] = {
        {"another pack", [](auto& j) { j["pack"] = "0123abcd"; },
         "this replay was recorded with pack 0123abcd, the loaded pack is " + hash},
        {"a later version", [](auto& j) { j["version"] = 2; },
         "version: replay version 2 is not known (this game reads version 1)"},
        {"a negative seed", [](auto& j) { j["seed"] = -1; },
         "replay.seed: a whole number from 0 to 4294967295 is needed"},
        {"an unknown store", [](auto& j) { j["backend"] = "mysql"; },
         "backend: \"sqlite\" or \"docstore\" is needed (got \"mysql\")"},
        {"no such stage", [](auto& j) { j["stage"] = "STAGE_9_9"; },
         "stage: no stage \"STAGE_9_9\" in the loaded pack"},
        {"no such hero", [](auto& j) { j["team"]["slots"][0]["hero"]["id"] = "NOBODY"; },
         "team.slots[0].hero.id: no hero \"NOBODY\" in the loaded pack"},
        {"a slot twice",
         [](auto& j) {
             // The nested braces make the object {"position": 0}, since the list holds one pair
             // that starts with a string. It is the second entry, hence slots[1] in the message.
             j["team"]["slots"].push_back(nlohmann::json{{"position", 0}});
         },
         "team.slots[1].position: slot 0 is given twice"},
        {"a choice without target", [](auto& j) { j["choices"][0].erase("target"); },
         "choices[0].target: missing"},
        {"a turn of 0", [](auto& j) { j["choices"][0]["turn"] = 0; },
         "choices[0].turn: a whole number from 1 to 2147483647 is needed"},
        {"no events", [](auto& j) { j["events"] = nlohmann::json::array(); },
         "events: the recorded event lines are needed"},
        {"not an object", [](auto& j) { j = nlohmann::json::array(); },
         "a replay is a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json damaged = base;
        c.damage(damaged);
        Replay read;
        std::string error;
        EXPECT_FALSE(ParseReplay(damaged.dump(), *database_, read, error));
        EXPECT_EQ(error, c.message);
    }
    Replay read;
    std::string error;
    EXPECT_FALSE(ParseReplay("{\"version\": 1, \"pack\"", *database_, read, error));
    // Tests for the prefix alone, because what follows it describes the parse error in detail.
    EXPECT_EQ(error.rfind("not JSON: ", 0), 0u) << error;
    // The scratch directory exists but cannot be read as a file, and the error has to name its
    // path.
    EXPECT_FALSE(ReadReplayFile(scratch_, *database_, read, error)) << "a directory";
    EXPECT_NE(error.find(scratch_.string()), std::string::npos) << error;
}

TEST(ReplayControlsTest, PauseHoldsTheBattleAndASpeedButtonGoesOnAtThatSpeed) {
    engine::World world;
    engine::Screen::SetSize(720, 1280);
    engine::EventSystem::Ensure(world);
    scenes::AddReplayControls(world);
    frontend::UiDriver driver(world);
    driver.Frames(1);
    struct Step {
        const char* button;
        float speed;
    };
    // The order matters, as each step starts from the speed the one before left. Pause after X4
    // gives 0 and a second Pause returns to 4; after the next Pause, X2 goes straight to 2 without
    // a return to 4.
    const Step steps[] = {{"X4", 4},    {"Pause", 0}, {"Pause", 4},
                          {"Pause", 0}, {"X2", 2},    {"X1", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        // Click answers with a text that is empty on success, so comparing it with "" prints the
        // reason when a click fails.
        ASSERT_EQ(driver.Click(std::string("ReplayControls/Bar/") + step.button), "");
        driver.Frames(1);
        EXPECT_EQ(battle::BaseGamePlayManager::PlaybackSpeed(), step.speed);
    }
    // This test does not use the fixture, so it puts the static speed and screen size back itself.
    battle::BaseGamePlayManager::ResetRun();
    engine::Screen::SetSize(1280, 720);
}

// The binary, in a data directory, home and data home of its own.
struct Ran {
    // Stays -1 when the process could not be started, and is set to -1 when it did not exit
    // normally, for example when a signal ended it.
    int code = -1;
    std::string out, err;
};

// Runs the binary through the shell, with standard output read from a pipe and standard error sent
// to a file. The directory must exist beforehand, because the shell opens stderr.txt in it before
// the binary starts. The paths are quoted so that spaces in them do no harm.
Ran Vantorra(const std::filesystem::path& place, const std::string& arguments) {
    const std::string command = "HOME=\"" + place.string() + "\" XDG_DATA_HOME=\"" +
                                place.string() + "\" \"" + VANTORRA_BINARY + "\" --data-dir \"" +
                                place.string() + "/data\" " + arguments + " 2>\"" +
                                (place / "stderr.txt").string() + "\"";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    // Reads until the output ends, so the child cannot block on a full pipe while pclose waits for
    // it.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, n);
    const int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the process has ended and the file is complete. The redirection
    // truncates the file, so it holds the errors of this run alone.
    std::ifstream in(place / "stderr.txt");
    ran.err = std::string(std::istreambuf_iterator<char>(in), {});
    return ran;
}

TEST_F(ReplayTest, TheGameKeepsItsBattlesAndTheBinaryChecksAndShowsThem) {
    // A new player's first battle in the game: the first hero's turn by the menu's default
    // attack, then auto play switched on for the rest.
    const std::filesystem::path file = scratch_ / "kept.replay.json";
    const std::filesystem::path script = scratch_ / "first-battle.script";
    // The stream is a temporary that closes at the end of the statement, so the script is fully on
    // disk before the binary is started.
    std::ofstream(script)
        << "wait 2s\nclick Canvas/ClickStart\nwait 2\nclick Canvas/LoginDialog/Guest\n"
           "wait 2\ntype Overlay/InputDialog/Card/Input Aria\n"
           "click Overlay/InputDialog/Card/Buttons/Ok\nwait 3\n"
           "click Canvas/Nav/Stages\nwait 2\n"
           "click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1\nwait 2\n"
           "click Canvas/Body/Preparation/Helpers/Start\nwait 6s\n"
           "click BattleCanvas/TopBar/AutoPlay\nwait 120s\n"
           "expect-active BattleCanvas/Win/Card true\n";
    const Ran played = Vantorra(scratch_, "play --headless --seed 5 --record \"" + file.string() +
                                              "\" --script \"" + script.string() + "\"");
    ASSERT_EQ(played.code, 0) << played.err;
    Replay replay;
    std::string error;
    // Parsing checks the pack too, so this also requires that the binary played with the same
    // content as SetUp loaded.
    ASSERT_TRUE(ReadReplayFile(file, *database_, replay, error)) << error;
    EXPECT_EQ(replay.stage, "STAGE_1_1");
    EXPECT_EQ(replay.seed, 5u);
    ASSERT_FALSE(replay.choices.empty());
    std::ifstream last(scratch_ / "data" / kLastBattleReplay);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(last), {}), ReplayText(replay))
        << "the last battle is kept in the data directory as well";

    // The tools play on scratch stores: their data directory gets no battle of its own.
    const std::filesystem::path tools = scratch_ / "tools";
    // A directory apart from the player's, so the check at the end can tell whether the tools left
    // a battle behind.
    std::filesystem::create_directories(tools);
    const Ran checked = Vantorra(tools, "battle --replay \"" + file.string() + "\"");
    EXPECT_EQ(checked.code, 0) << checked.err;
    EXPECT_NE(checked.out.find("STAGE_1_1 seed 5: replayed, " +
                               std::to_string(replay.events.size()) + " events as recorded"),
              std::string::npos)
        << checked.out;
    const Ran shown =
        Vantorra(tools, "play --headless --size 720x1280 --replay \"" + file.string() + "\"");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("replayed"), std::string::npos) << shown.out;

    // One hit's damage changed in the file: named with its index and both lines.
    size_t hit = 0;
    // Looks for the first event line with the quoted word, and the bound is tested first so that a
    // list without one ends at its size.
    while (hit < replay.events.size() && replay.events[hit].find("\"hit\"") == std::string::npos)
        ++hit;
    ASSERT_LT(hit, replay.events.size());
    // An ordered_json keeps the keys in their recorded order. The plain json type sorts them, and
    // the dumped line would then differ in more than its damage.
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(replay.events[hit]);
    line["damage"] = line["damage"].get<int>() + 1;
    // Saved before the line is overwritten: the choices are untouched, so the replay produces this
    // line again and it must appear as the replayed one.
    const std::string original = replay.events[hit];
    replay.events[hit] = line.dump();
    std::ofstream(file, std::ios::trunc) << ReplayText(replay);
    const Ran differs = Vantorra(tools, "battle --replay \"" + file.string() + "\"");
    EXPECT_EQ(differs.code, 1);
    // The recorded side is the altered line from the file, with a damage of, say, 13 where the
    // replay still deals 12. The index counts from zero, as in replay.events.
    EXPECT_NE(differs.err.find("event " + std::to_string(hit) + " differs:\n  recorded: " +
                               replay.events[hit] + "\n  replayed: " + original),
              std::string::npos)
        << differs.err;
    // Checked last, so it covers the matching replay, the shown one and the differing one.
    EXPECT_FALSE(std::filesystem::exists(tools / "data" / kLastBattleReplay))
        << "the tools keep no battle of the player's";
}

}  // namespace
}  // namespace vantorra::cli::balance
