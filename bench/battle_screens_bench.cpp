// Battle frame benchmark: one frame of a battle in progress with its views on screen (five heroes
// against five foes drawn as figures, projectiles, buff effects, scenery, stats views, combat
// texts), headless update and the offscreen render at 1280x720. Goals: under 4 ms per frame for
// the update, under 16 ms for the render.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/routing/ServiceResultRouting.h"
#include "battle/GamePlayManager.h"
#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/WorldDrawing.h"
#include "frontend/OffscreenTarget.h"
#include "player/Player.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattleScene.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace {

using namespace vantorra;

data::Int32Attribute Curve(int from, int to) { return data::Int32Attribute{{from, to, 1}}; }

// Long battles (much hp, little attack) so a measured frame is nearly always mid-battle.
struct FrameContent {
    data::GameDatabase db;
    data::Stage* stage = db.Create<data::Stage>("FRAME_STAGE");
    data::EnvironmentData environment;

    FrameContent() {
        auto* tier = db.Create<data::ItemTier>("T");
        tier->maxLevel = 10;
        tier->expTable = Curve(100, 1000);
        auto* slash = db.Create<data::AttackAnimationData>("slash");
        slash->animationActionState = 1;
        slash->animationDuration = 0.8f;
        slash->hitDuration = 0.4f;
        slash->SetHitDurationRate();
        // Half the side shoots bolts, so projectiles are in the air.
        auto* bolt = db.Create<data::AttackAnimationData>("bolt");
        bolt->animationActionState = 4;
        bolt->animationDuration = 0.8f;
        bolt->hitDuration = 0.4f;
        bolt->SetHitDurationRate();
        bolt->isRangeAttack = true;
        bolt->damage = data::AssetRef{"projectile_bolt"};
        auto* venom = db.Create<data::Skill>("venom");
        venom->usageScope = data::SkillUsageScope::Enemy;
        venom->coolDownTurns = 2;
        data::SkillBuff poison;
        poison.buffScope = data::BuffScope::SelectedTarget;
        poison.applyChance = 1;
        poison.applyTurns = 3;
        poison.pAtkHealRate = -0.2f;
        poison.buffEffects = {data::AssetRef{"fx_poison"}, data::AssetRef{"fx_circle_red"}};
        venom->buffs = {poison};
        venom->attacks = {data::SkillAttack{data::AttackScope::SelectedTarget, slash,
                                            data::SkillAttackDamage{1, 0, 1, 0, 0, 0, 1}}};
        int made = 0;
        auto hero = [&](const std::string& id) {
            auto* character = db.Create<data::CharacterItem>(id);
            character->itemTier = tier;
            character->model = data::AssetRef{"model_" + id};
            character->attributes.hp = Curve(100000, 100000);
            character->attributes.pAtk = Curve(30, 30);
            character->attributes.spd = Curve(15, 15);
            character->attributes.acc = Curve(100, 100);
            character->attackAnimations = {made++ % 2 == 0 ? slash : bolt};
            character->skills = {venom};
            db.items.push_back(character);
            return character;
        };
        std::vector<const data::CharacterItem*> party;
        const char* models[] = {"model_knight", "model_archer", "model_priestess", "model_rogue",
                                "model_mage_dark"};
        for (int i = 0; i < 5; ++i) {
            auto* character = hero("HERO" + std::to_string(i));
            character->model = data::AssetRef{models[i]};
            party.push_back(character);
        }
        auto* foe = hero("FOE");
        foe->model = data::AssetRef{"model_goblin"};
        environment.id = "env_frame";
        environment.environmentObjects = {{"tree_oak"}, {"fence_wood"}, {"hill_grass"}};
        stage->environment = &environment;
        stage->requireStamina = 1;
        data::StageWave wave;
        for (int i = 0; i < 5; ++i) wave.foes.push_back({foe, 1});
        stage->waves = {wave};
        db.stages = {stage};
        db.unlockStages = {stage};
        db.startCharacters = party;
        db.stageFormations = {data::Formation{"F1"}};
        db.stageStamina.maxAmountTable = Curve(1000000, 1000000);
        db.Setup();
    }
};

// A battle scene on auto play, run for a while so that texts, buffs and actions are on screen.
struct RunningBattle {
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("vantorra-frame-bench-" + std::to_string(::getpid()));
    FrameContent content;
    std::unique_ptr<engine::World> world;

    RunningBattle() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        engine::Settings::Open(directory / "settings.json");
        engine::Screen::SetSize(1280, 720);
        data::GameDatabase::SetCurrent(&content.db);
        player::ClearAllPlayerData();
        world = std::make_unique<engine::World>();
        auto* service = world->CreateObject("Service")->AddComponent<service::SQLiteGameService>(
            (directory / "QelmarDb.sqlite3").string());
        world->DontDestroyOnLoad(service->Owner());
        service::BaseGameService::SetCurrent(service);
        service->GuestLogin("bench", [&](auto result) {
            player::Player::SetCurrentPlayer(result->player);
            service->SetPrefsLogin(result->player->Id(), result->player->LoginToken());
        });
        service->GetItemList(
            [](auto r) { app::ServiceResultRouting::OnGameServiceItemListResult(*r); });
        service->GetFormationList(
            [](auto r) { app::ServiceResultRouting::OnGameServiceFormationListResult(*r); });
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
        player::ClearAllPlayerData();
        data::GameDatabase::SetCurrent(nullptr);
        engine::Settings::Close();
        std::filesystem::remove_all(directory);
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
