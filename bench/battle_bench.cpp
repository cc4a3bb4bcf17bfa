// Battle benchmark: whole battles headless on auto play through the battle scene and the SQL
// service (stamina spent, the win or loss reported). Counters: battles per second of real time
// and game seconds simulated per real second, at the headless frame time of 1/30 s and at double
// speed. Goals: 100 battles per second and 1,000 game seconds per real second on one core.
// Stages: a synthetic three-wave stage, five heroes against five foes a wave; and the shipped
// content read through the content loader: its stage 1-4, and a three-wave stage of five shipped
// foes a wave against five shipped heroes (the pack has no stage that large).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/routing/ServiceResultRouting.h"
#include "battle/BaseGamePlayManager.h"
#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/ContentDirectory.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/HeadlessBattle.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace {

using namespace vantorra;

data::Int32Attribute Curve(int from, int to) {
    return data::Int32Attribute{{from, to, 1}};
}

struct BenchContent {
    data::GameDatabase db;
    data::Stage* stage = nullptr;

    BenchContent() {
        auto* tier = db.Create<data::ItemTier>("T");
        tier->maxLevel = 10;
        tier->expTable = Curve(100, 1000);
        auto* slash = db.Create<data::AttackAnimationData>("slash");
        slash->animationActionState = 1;
        slash->animationDuration = 0.8f;
        slash->hitDuration = 0.4f;
        slash->SetHitDurationRate();
        auto* shoot = db.Create<data::AttackAnimationData>("shoot");
        shoot->animationActionState = 2;
        shoot->animationDuration = 0.9f;
        shoot->hitDuration = 0.5f;
        shoot->SetHitDurationRate();
        shoot->isRangeAttack = true;
        shoot->damage = data::AssetRef{"arrow"};
        auto* cast = db.Create<data::SkillCastAnimationData>("cast");
        cast->animationDuration = 0.6f;
        cast->castEffects.bodyEffect = data::AssetRef{"glow"};

        auto* volley = db.Create<data::Skill>("volley");
        volley->usageScope = data::SkillUsageScope::Enemy;
        volley->coolDownTurns = 2;
        volley->attacks = {data::SkillAttack{data::AttackScope::SelectedAndTwoRandomTargets, shoot,
                                             data::SkillAttackDamage{0, 0, 0.8f, 0, 0, 0, 1}}};
        auto* mend = db.Create<data::Skill>("mend");
        mend->usageScope = data::SkillUsageScope::Self;
        mend->coolDownTurns = 3;
        mend->castAnimation = cast;
        data::SkillBuff regen;
        regen.buffScope = data::BuffScope::AllAllies;
        regen.applyChance = 1;
        regen.applyTurns = 2;
        regen.pAtkHealRate = 0.5f;
        regen.buffEffects.bodyEffect = data::AssetRef{"glow"};
        mend->buffs = {regen};
        auto* venom = db.Create<data::Skill>("venom");
        venom->usageScope = data::SkillUsageScope::Enemy;
        venom->coolDownTurns = 2;
        data::SkillBuff poison;
        poison.buffScope = data::BuffScope::SelectedTarget;
        poison.applyChance = 0.8f;
        poison.applyTurns = 2;
        poison.pAtkHealRate = -0.3f;
        venom->buffs = {poison};
        venom->attacks = {data::SkillAttack{data::AttackScope::SelectedTarget, slash,
                                            data::SkillAttackDamage{5, 0, 1, 0, 0, 0, 1}}};

        auto hero = [&](const char* id, int hp, int atk, int spd, bool ranged,
                        std::vector<const data::BaseSkill*> skills) {
            auto* character = db.Create<data::CharacterItem>(id);
            character->itemTier = tier;
            character->model = data::AssetRef{std::string("model_") + id};
            character->attributes.hp = Curve(hp, hp * 5);
            character->attributes.pAtk = Curve(atk, atk * 5);
            character->attributes.pDef = Curve(atk / 3, atk);
            character->attributes.spd = Curve(spd, spd * 2);
            character->attributes.eva = Curve(10, 30);
            character->attributes.acc = Curve(100, 200);
            character->attackAnimations = {ranged ? shoot : slash};
            character->skills = std::move(skills);
            db.items.push_back(character);
            return character;
        };
        std::vector<const data::CharacterItem*> party = {
            hero("KNIGHT", 600, 40, 14, false, {}), hero("ARCHER", 380, 45, 20, true, {volley}),
            hero("PRIEST", 400, 30, 16, true, {mend}), hero("ROGUE", 420, 42, 24, false, {venom}),
            hero("BRAWLER", 520, 48, 15, false, {})};
        const data::CharacterItem* goblin = hero("GOBLIN", 150, 26, 15, false, {});
        const data::CharacterItem* slinger = hero("SLINGER", 110, 24, 18, true, {});
        stage = db.Create<data::Stage>("BENCH_STAGE");
        stage->requireStamina = 1;
        stage->rewardPlayerExp = 10;
        stage->rewardCharacterExp = 50;
        for (int wave = 0; wave < 3; ++wave) {
            data::StageWave w;
            for (int i = 0; i < 5; ++i) w.foes.push_back({i % 2 == 0 ? goblin : slinger, 1 + wave});
            stage->waves.push_back(w);
        }
        db.stages = {stage};
        db.unlockStages = {stage};
        db.startCharacters = party;
        db.stageFormations = {data::Formation{"F1"}};
        db.stageStamina.maxAmountTable = Curve(1000000, 1000000);
        db.characterBaseAttributes.critChance = 0.05f;
        db.characterBaseAttributes.critDamageRate = 1.5f;
        db.characterBaseAttributes.blockChance = 0.05f;
        db.characterBaseAttributes.blockDamageRate = 2;
        db.minAtkVaryRate = -0.1f;
        db.maxAtkVaryRate = 0.1f;
        db.Setup();
    }
};

// Plays battles of `stage` one after another for one new guest until the benchmark has its time.
void RunBattles(benchmark::State& state, const data::GameDatabase& database,
                const data::BaseStage& stage) {
    const bool doubleSpeed = state.range(0) != 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const auto directory = std::filesystem::temp_directory_path() /
                           ("vantorra-battle-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    engine::Settings::Open(directory / "settings.json");
    data::GameDatabase::SetCurrent(&database);
    player::ClearAllPlayerData();
    double gameSeconds = 0;
    long long battles = 0, wins = 0, turns = 0;
    {
        engine::World world;
        service::SqliteOptions options;
        options.synchronous = service::SqliteSync::Normal;
        auto* service = world.CreateObject("Service")->AddComponent<service::SQLiteGameService>(
            (directory / "QelmarDb.sqlite3").string(), options);
        world.DontDestroyOnLoad(service->Owner());
        service::BaseGameService::SetCurrent(service);
        service->GuestLogin("bench", [&](auto result) {
            player::Player::SetCurrentPlayer(result->player);
            service->SetPrefsLogin(result->player->Id(), result->player->LoginToken());
        });
        service->GetItemList(
            [](auto r) { app::ServiceResultRouting::OnGameServiceItemListResult(*r); });
        service->GetFormationList(
            [](auto r) { app::ServiceResultRouting::OnGameServiceFormationListResult(*r); });
        scenes::RegisterBattleScene(world, scenes::BattleViews::Left);
        uint32_t seed = 1;
        for (auto _ : state) {
            scenes::HeadlessBattleOptions run;
            run.seed = seed++;
            run.doubleSpeed = doubleSpeed;
            const scenes::HeadlessBattleResult result = scenes::RunHeadlessBattle(world, stage, run);
            if (!result.finished) {
                state.SkipWithError(result.error.c_str());
                break;
            }
            gameSeconds += result.gameSeconds;
            ++battles;
            wins += result.won ? 1 : 0;
            turns += result.turns;
        }
        service::BaseGameService::SetCurrent(nullptr);
    }
    state.counters["battles_per_s"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    state.counters["game_s_per_real_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_battle"] =
        battles > 0 ? gameSeconds / static_cast<double>(battles) : 0;
    state.counters["turns_per_battle"] =
        battles > 0 ? static_cast<double>(turns) / static_cast<double>(battles) : 0;
    state.counters["win_rate"] =
        battles > 0 ? static_cast<double>(wins) / static_cast<double>(battles) : 0;
    battle::BaseGamePlayManager::ResetRun();
    player::ClearAllPlayerData();
    data::GameDatabase::SetCurrent(nullptr);
    engine::Settings::Close();
    std::filesystem::remove_all(directory);
}

void WholeBattles(benchmark::State& state) {
    BenchContent content;
    RunBattles(state, content.db, *content.stage);
}
BENCHMARK(WholeBattles)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("double_speed")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The shipped pack as the game loads it, with two changes that leave every battle as authored:
// stamina does not run out, and a win gives no experience, so the heroes stay at their start
// level and every battle of the run is the same fight on another seed. Five start heroes fill
// the formation for the five-a-side stage made here.
struct ShippedContent {
    std::unique_ptr<data::GameDatabase> db;
    const data::BaseStage* stage14 = nullptr;
    data::Stage* fiveAside = nullptr;

    ShippedContent() {
        std::error_code code;
        auto loaded = data::loader::LoadContentPack(data::loader::DefaultContentDirectory(
            std::filesystem::read_symlink("/proc/self/exe", code)));
        if (!loaded.Ok()) {
            for (const auto& message : loaded.errors)
                std::fprintf(stderr, "%s\n", message.ToString().c_str());
            std::fprintf(stderr, "the shipped content pack did not load\n");
            std::exit(1);
        }
        db = std::move(loaded.database);
        auto character = [this](const char* id) {
            const auto* found = dynamic_cast<const data::CharacterItem*>(db->Items().Get(id));
            if (found == nullptr) {
                std::fprintf(stderr, "the shipped pack has no character %s\n", id);
                std::exit(1);
            }
            return found;
        };
        db->stageStamina.maxAmountTable = Curve(1000000, 1000000);
        db->startCharacters = {character("AERIN"), character("KESTREL"), character("MIRELLE"),
                               character("BRANN"), character("TAMSIN")};
        fiveAside = db->Create<data::Stage>("BENCH_FIVE_A_SIDE");
        fiveAside->requireStamina = 1;
        const struct {
            const char* foe;
            int level;
        } waves[3][5] = {
            {{"GOBLIN", 1}, {"CAVE_BAT", 1}, {"GOBLIN", 1}, {"MIRE_SLIME", 1}, {"CAVE_BAT", 1}},
            {{"GOBLIN", 2}, {"GOBLIN_SHAMAN", 1}, {"MIRE_SLIME", 2}, {"CAVE_BAT", 2}, {"GOBLIN", 2}},
            {{"DUNE_BANDIT", 2}, {"GOBLIN", 2}, {"GOBLIN_SHAMAN", 2}, {"GOBLIN", 2}, {"CAVE_BAT", 2}},
        };
        for (const auto& wave : waves) {
            data::StageWave w;
            for (const auto& foe : wave) w.foes.push_back({character(foe.foe), foe.level});
            fiveAside->waves.push_back(w);
        }
        if (const data::BaseStage* const* found = db->Stages().Find("STAGE_1_4")) stage14 = *found;
        if (stage14 == nullptr) {
            std::fprintf(stderr, "the shipped pack has no stage STAGE_1_4\n");
            std::exit(1);
        }
        if (const auto* authored = dynamic_cast<const data::Stage*>(stage14)) {
            fiveAside->environment = authored->environment;
        }
        db->stages.push_back(fiveAside);
        db->unlockStages.push_back(fiveAside);
        db->unlockStages.push_back(stage14);
        for (const data::BaseStage* stage : db->stages) {
            auto* editable = const_cast<data::BaseStage*>(stage);
            editable->rewardPlayerExp = 0;
            editable->rewardCharacterExp = 0;
        }
        db->Setup();
    }
};

ShippedContent& Shipped() {
    static ShippedContent content;
    return content;
}

void ShippedStage14(benchmark::State& state) {
    RunBattles(state, *Shipped().db, *Shipped().stage14);
}
BENCHMARK(ShippedStage14)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("double_speed")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void ShippedFiveAside(benchmark::State& state) {
    RunBattles(state, *Shipped().db, *Shipped().fiveAside);
}
BENCHMARK(ShippedFiveAside)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("double_speed")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
