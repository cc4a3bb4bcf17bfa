// Battle frame benchmark: one frame of a battle in progress with its views on screen (five heroes
// against five foes drawn as figures, projectiles, buff effects, scenery, stats views, combat
// texts), headless update and the offscreen render at 1280x720. Goals: under 4 ms per frame for
// the update, under 16 ms for the render.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/GamePlayManager.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Stage.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/WorldDrawing.h"
#include "frontend/OffscreenTarget.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattleScene.h"
#include "service/BaseGameService.h"
#include "support/LoggedInService.h"
#include "support/TestPack.h"

namespace {

using namespace vantorra;

// The frame bench's part of the test pack (frame.json): long battles (much hp, little attack)
// on scenery, so a measured frame is nearly always mid-battle; half of each side shoots bolts,
// so projectiles are in the air. Only its own heroes and stage are kept, and stamina does not
// run out.
struct FrameContent {
    std::unique_ptr<data::GameDatabase> db = support::LoadTestPack();
    data::Stage* stage = support::Edit<data::Stage>(*db, "FRAME_STAGE");

    FrameContent() {
        db->startCharacters.clear();
        for (int i = 0; i < 5; ++i) {
            db->startCharacters.push_back(
                support::Edit<data::CharacterItem>(*db, "FRAME_HERO" + std::to_string(i)));
        }
        db->items.assign(db->startCharacters.begin(), db->startCharacters.end());
        db->items.push_back(support::Edit<data::CharacterItem>(*db, "FRAME_FOE"));
        db->stages = {stage};
        db->unlockStages = {stage};
        db->stageStamina.maxAmountTable = data::Int32Attribute{{1000000, 1000000, 1}};
        db->characterBaseAttributes = {};
        db->Setup();
    }
};

// A battle scene on auto play, run for a while so that texts, buffs and actions are on screen.
struct RunningBattle {
    FrameContent content;
    std::unique_ptr<engine::World> world;
    support::LoggedInService logged;

    RunningBattle() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Screen::SetSize(1280, 720);
        data::GameDatabase::SetCurrent(content.db.get());
        world = std::make_unique<engine::World>();
        support::LoggedInOptions options;
        options.deviceId = "bench";
        if (const std::string error = logged.Open(*world, "frame-bench", options); !error.empty()) {
            std::fprintf(stderr, "the guest login failed: %s\n", error.c_str());
            std::exit(1);
        }
        scenes::RegisterBattleScene(*world);
        battle::BaseGamePlayManager::SetRunSeed(1);
        battle::BaseGamePlayManager::SetForcedAutoPlay(true);
        battle::BaseGamePlayManager::StartStage(content.stage, nullptr);
        for (int i = 0; i < 30 * 20; ++i) world->Tick(1.0f / 30);
    }
    ~RunningBattle() {
        service::BaseGameService::SetCurrent(nullptr);
        world.reset();
        battle::BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        battle::BaseGamePlayManager::ResetRun();
        logged.Close();
        data::GameDatabase::SetCurrent(nullptr);
    }
};

void BattleFrameUpdate(benchmark::State& state) {
    RunningBattle battle;
    for (auto _ : state) battle.world->Tick(1.0f / 30);
    state.counters["active_turns"] =
        battle::GamePlayManager::Singleton() ? battle::GamePlayManager::Singleton()->TurnCount() : 0;
}
BENCHMARK(BattleFrameUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BattleFrameRenderOffscreen(benchmark::State& state) {
    RunningBattle battle;
    frontend::OffscreenTarget target(1280, 720);
    if (!target.Valid()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    for (auto _ : state) {
        battle.world->Tick(1.0f / 30);
        target.Render(*battle.world);
    }
    // What was on screen in the last frame.
    engine::ShapeList shapes;
    if (const auto* camera = engine::Camera::Main()) engine::DrawWorldView(*battle.world, *camera, shapes);
    state.counters["world_shapes"] = static_cast<double>(shapes.Shapes().size());
    state.counters["projectiles"] =
        static_cast<double>(battle.world->FindObjectsOfType<scenes::ProjectileLook>().size());
    state.counters["effects"] =
        static_cast<double>(battle.world->FindObjectsOfType<scenes::EffectLook>().size());
}
BENCHMARK(BattleFrameRenderOffscreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
