// Battle benchmark: whole battles headless on auto play through the battle scene and the SQL
// service (stamina spent, the win or loss reported). Counters: battles per second of real time
// and game seconds simulated per real second, at the headless frame time of 1/30 s and at double
// speed. Goals: 100 battles per second and 1,000 game seconds per real second on one core, and
// 500 battles per second for the shipped five-a-side stage (printed last, beside that goal).
// Stages: the test pack's three-wave stage, five heroes against five foes a wave; and the shipped
// content read through the content loader: its stage 1-4, and a three-wave stage of five shipped
// foes a wave against five shipped heroes (the pack has no stage that large).
// `battle_bench --battles N` plays exactly N five-a-side battles (seeds 1 to N) and prints the
// rate, for instruction counts under callgrind that do not depend on how fast the machine is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/BaseGamePlayManager.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/Stage.h"
#include "data/loader/ContentDirectory.h"
#include "data/loader/ContentLoader.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/HeadlessBattle.h"
#include "service/BaseGameService.h"
#include "support/LoggedInService.h"
#include "support/TestPack.h"

namespace {

using namespace vantorra;

data::Int32Attribute Curve(int from, int to) {
    return data::Int32Attribute{{from, to, 1}};
}

// The bench's part of the test pack (bench.json), with the bench's own game-wide rules over the
// pack's: stamina that does not run out, a little chance of critical hits and blocks, and a
// varying attack. Only its own heroes and stage are kept, so that the scene registers no more
// templates than the stage needs.
struct BenchContent {
    std::unique_ptr<data::GameDatabase> db = support::LoadTestPack();
    data::Stage* stage = support::Edit<data::Stage>(*db, "BENCH_STAGE");

    BenchContent() {
        auto hero = [this](const char* id) { return support::Edit<data::CharacterItem>(*db, id); };
        db->startCharacters = {hero("BENCH_KNIGHT"), hero("BENCH_ARCHER"), hero("BENCH_PRIEST"),
                               hero("BENCH_ROGUE"), hero("BENCH_BRAWLER")};
        db->items.assign(db->startCharacters.begin(), db->startCharacters.end());
        db->items.push_back(hero("BENCH_GOBLIN"));
        db->items.push_back(hero("BENCH_SLINGER"));
        db->stages = {stage};
        db->unlockStages = {stage};
        db->stageStamina.maxAmountTable = Curve(1000000, 1000000);
        db->characterBaseAttributes.critChance = 0.05f;
        db->characterBaseAttributes.critDamageRate = 1.5f;
        db->characterBaseAttributes.blockChance = 0.05f;
        db->characterBaseAttributes.blockDamageRate = 2;
        db->minAtkVaryRate = -0.1f;
        db->maxAtkVaryRate = 0.1f;
        db->Setup();
    }
};

struct Tally {
    double gameSeconds = 0;
    long long battles = 0, wins = 0, turns = 0;
};

// Opens a new guest's service in a scratch directory, registers the battle scene, and hands
// `play` a function that runs the next battle of `stage` (seeds counting up from 1); the function
// answers the error of a battle that did not finish. An empty error means the service opened.
template <class Play>
std::string WithBattles(const data::GameDatabase& database, const data::BaseStage& stage,
                        bool doubleSpeed, Tally& tally, Play play) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    data::GameDatabase::SetCurrent(&database);
    support::LoggedInService logged;
    std::string error;
    {
        engine::World world;
        support::LoggedInOptions options;
        options.sqlite.synchronous = service::SqliteSync::Normal;
        options.deviceId = "bench";
        error = logged.Open(world, "battle-bench", options);
        if (error.empty()) {
            scenes::RegisterBattleScene(world, scenes::BattleViews::Left);
            uint32_t seed = 1;
            play([&]() -> std::string {
                scenes::HeadlessBattleOptions run;
                run.seed = seed++;
                run.doubleSpeed = doubleSpeed;
                const auto result = scenes::RunHeadlessBattle(world, stage, run);
                if (!result.finished) return result.error;
                tally.gameSeconds += result.gameSeconds;
                ++tally.battles;
                tally.wins += result.won ? 1 : 0;
                tally.turns += result.turns;
                return {};
            });
        }
        service::BaseGameService::SetCurrent(nullptr);
    }
    battle::BaseGamePlayManager::ResetRun();
    logged.Close();
    data::GameDatabase::SetCurrent(nullptr);
    return error;
}

// The five-a-side rate of the last run of ShippedFiveAside at normal speed, for the closing line.
double gFiveAsideRate = 0;

// Plays battles of `stage` one after another for one new guest until the benchmark has its time;
// answers the battles per second of real time that the battles alone took (no set-up).
double RunBattles(benchmark::State& state, const data::GameDatabase& database,
                  const data::BaseStage& stage) {
    Tally tally;
    std::chrono::duration<double> playing{0};
    const std::string error =
        WithBattles(database, stage, state.range(0) != 0, tally, [&](auto next) {
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                if (const std::string failed = next(); !failed.empty()) {
                    state.SkipWithError(failed.c_str());
                    break;
                }
            }
            playing = std::chrono::steady_clock::now() - start;
        });
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    const double gameSeconds = tally.gameSeconds;
    const long long battles = tally.battles, wins = tally.wins, turns = tally.turns;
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
    return playing.count() > 0 ? static_cast<double>(battles) / playing.count() : 0;
}

void WholeBattles(benchmark::State& state) {
    BenchContent content;
    RunBattles(state, *content.db, *content.stage);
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
    const double rate = RunBattles(state, *Shipped().db, *Shipped().fiveAside);
    if (state.range(0) == 0) gFiveAsideRate = rate;
}
BENCHMARK(ShippedFiveAside)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("double_speed")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

constexpr double kFiveAsideGoal = 500;

// The fixed-count run of `--battles N`.
int PlayFiveAside(long long count) {
    Tally tally;
    std::string failed;
    std::chrono::duration<double> spent{0};
    const std::string error =
        WithBattles(*Shipped().db, *Shipped().fiveAside, false, tally, [&](auto next) {
            const auto start = std::chrono::steady_clock::now();
            for (long long i = 0; i < count && failed.empty(); ++i) failed = next();
            spent = std::chrono::steady_clock::now() - start;
        });
    if (!error.empty() || !failed.empty()) {
        std::fprintf(stderr, "%s\n", (error.empty() ? failed : error).c_str());
        return 1;
    }
    std::printf("five-a-side: %lld battles, %.1f turns a battle, %.0f battles/s (goal %.0f/s)\n",
                tally.battles, static_cast<double>(tally.turns) / static_cast<double>(count),
                static_cast<double>(tally.battles) / spent.count(), kFiveAsideGoal);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--battles") == 0) {
        const long long count = std::atoll(argv[2]);
        if (count <= 0) {
            std::fprintf(stderr, "--battles needs a positive count\n");
            return 2;
        }
        return PlayFiveAside(count);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gFiveAsideRate > 0) {
        std::printf(
            "five-a-side (shipped heroes and foes, normal speed): %.0f battles/s, "
            "goal %.0f/s (%s)\n",
            gFiveAsideRate, kFiveAsideGoal, gFiveAsideRate >= kFiveAsideGoal ? "met" : "no");
    }
    return 0;
}
