// Whole battles through the battle scene and the SQL service, headless: the same seed gives the
// same event log, the waves come in order and the win reports the dead party members.
#include <sstream>

#include <nlohmann/json.hpp>

#include "BattleFixture.h"
#include "app/routing/ServiceResultRouting.h"
#include "battle/BattleEvents.h"
#include "battle/GamePlayManager.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/WorldDrawing.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/BattleSounds.h"
#include "scenes/battle/HeadlessBattle.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::battle::testing {
namespace {

using Routing = app::ServiceResultRouting;

// Owns the content, the world and the SQL-backed battle that a test plays in. A test may call Play
// several times on the one open battle, so comparing two runs also shows that the first leaves
// nothing behind that changes the second. content_ is declared before the world and the battle and
// so outlives them, which matters because SetUp makes its database the current one by address.
class BattleRunTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Device::SetFixedNow(engine::TicksFromDateTime(2026, 3, 1, 9, 0, 0));
        data::GameDatabase::SetCurrent(&content_.db);
        battle_.Open(world_, "battle");
        service_ = battle_.service;
    }
    void TearDown() override { battle_.Close(world_); }

    // Returns the run's whole event log as text, one JSON object per line, so tests can compare
    // runs as strings or parse them line by line. The finished check is an EXPECT because gtest's
    // ASSERT macros do not compile in a function that returns a value; a run that fails still
    // returns what it logged.
    std::string Play(uint32_t seed, scenes::HeadlessBattleResult* outcome = nullptr,
                     float dt = 1.0f / 30.0f) {
        std::ostringstream out;
        BattleEventLog log(out);
        BattleEvents::Add(&log);
        scenes::HeadlessBattleOptions options;
        options.seed = seed;
        options.frameSeconds = dt;
        const scenes::HeadlessBattleResult result =
            scenes::RunHeadlessBattle(world_, *content_.stage, options);
        // The log was registered by address and is a local, so it has to come off the observer
        // list before this function returns.
        BattleEvents::Remove(&log);
        EXPECT_TRUE(result.finished) << result.error;
        if (outcome != nullptr) *outcome = result;
        return out.str();
    }

    engine::ScopedLogCapture quiet_;
    BattleContent content_;
    engine::World world_;
    ServiceBattle battle_;
    service::SQLiteGameService* service_ = nullptr;
};

TEST_F(BattleRunTest, SameSeedSameEventsAtAnyFrameRate) {
    const std::string first = Play(5);
    const std::string second = Play(5);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(Play(5, nullptr, 1.0f / 60.0f), first) << "a window's frame rate changes no event";
    // Another seed must give another log; without this check, a log that ignored the seed would
    // pass the comparisons above.
    EXPECT_NE(Play(6), first);
}

// A simulation leaves out the screens and the characters' figures and sounds; the rules never
// read them, so the same seed must give the same events as the battle a player watches.
TEST_F(BattleRunTest, LeavingTheViewsAndLooksOutChangesNoEvent) {
    const std::string watched = Play(5);
    EXPECT_NE(world_.FindObjectOfType<scenes::CharacterFigure>(true), nullptr);
    // Registers the scene again without its views. The next Play builds its battle from this
    // registration, while `watched` came from the full scene.
    scenes::RegisterBattleScene(world_, scenes::BattleViews::Left);
    EXPECT_EQ(Play(5), watched);
    EXPECT_EQ(world_.FindObjectOfType<scenes::CharacterFigure>(true), nullptr);
    EXPECT_EQ(world_.FindObjectOfType<scenes::CharacterSounds>(true), nullptr);
    EXPECT_NE(world_.FindObjectOfType<CharacterEntity>(true), nullptr) << "the scene is still up";
}

TEST_F(BattleRunTest, WavesComeInOrderAndTheWinReportsTheDeadAndTheRewards) {
    scenes::HeadlessBattleResult result;
    std::istringstream lines(Play(2, &result));
    std::vector<int> waves;
    int partyDeaths = 0;
    nlohmann::json end;
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "wave_start") waves.push_back(event["wave"]);
        // Party labels start with 'P', so the first letter tells a fallen party member from a
        // fallen goblin.
        if (event["event"] == "death" && event["character"].get<std::string>()[0] == 'P')
            ++partyDeaths;
        if (event["event"] == "win" || event["event"] == "give_up") end = event;
    }
    // Stops the test on a loss, since `end` would then hold no win event for the checks below.
    ASSERT_TRUE(result.won) << "the fixture party beats two waves of goblins";
    EXPECT_EQ(waves, (std::vector<int>{1, 2}));
    EXPECT_EQ(end["event"], "win");
    EXPECT_EQ(end["deadCharacters"], partyDeaths);
    EXPECT_EQ(end["rating"], result.rating);
    EXPECT_GT(result.rating, 0);
}

TEST_F(BattleRunTest, ABattleNobodyCanWinEndsLostWhenItRunsOutOfTurns) {
    // Nobody has any attack, so no hit, heal or poison moves anybody's hp.
    for (data::CharacterItem* hero : {content_.knight, content_.archer, content_.goblin})
        hero->attributes.pAtk = data::Int32Attribute{};
    // A low limit keeps the stalemate short. With no damage possible the battle can end only by
    // the limit, so the turn count must be exactly 20 and no party member may be dead.
    content_.db.maxBattleTurns = 20;
    scenes::HeadlessBattleResult result;
    std::istringstream lines(Play(4, &result));
    nlohmann::json loss;
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "loss") loss = event;
    }
    EXPECT_FALSE(result.won);
    EXPECT_TRUE(result.outOfTurns);
    EXPECT_EQ(result.turns, 20);
    EXPECT_EQ(loss["reason"], "out_of_turns");
    EXPECT_EQ(loss["deadCharacters"], 0);
}

// Nobody watching: with the views left out the battle makes no screen, look or sound, and plays
// the same battle event for event.
TEST_F(BattleRunTest, ABattleLeftUnseenCreatesNoViewAndPlaysTheSameEvents) {
    const std::string shown = Play(5);
    scenes::RegisterBattleScene(world_, scenes::BattleViews::Left);
    // Counts the drawables and canvases at each hit, in the middle of the battle, because a look
    // after the run would miss views that were made and destroyed during it. The highest count is
    // kept, so one view seen at a single hit is enough to fail the test.
    struct Looking final : BattleObserver {
        explicit Looking(engine::World& world) : world(world) {}
        void OnHit(const CharacterEntity*, const BaseCharacterEntity&, int, bool, bool) override {
            views = std::max(views, world.FindObjectsOfType<engine::WorldDrawable>().size() +
                                        world.FindObjectsOfType<engine::Canvas>().size());
            ++hits;
        }
        engine::World& world;
        size_t views = 0;
        int hits = 0;
    } looking(world_);
    BattleEvents::Add(&looking);
    const std::string unseen = Play(5);
    BattleEvents::Remove(&looking);
    // With no hits `views` would stay 0 by itself, and the next check would prove nothing.
    EXPECT_GT(looking.hits, 0);
    EXPECT_EQ(looking.views, 0u);
    EXPECT_EQ(unseen, shown);
}

}  // namespace
}  // namespace vantorra::battle::testing
