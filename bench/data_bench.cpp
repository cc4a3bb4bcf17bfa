// Game data costs: building and setting up a generated database of 10,000 items and 1,000 stages,
// and the per-call costs of curves, previews and weighted picks; and the whole JSON content load of
// a generated pack of the same size (files on disk, parse, both loader passes, Setup).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/Stage.h"
#include "data/loader/ContentLoader.h"
#include "engine/Random.h"

namespace vantorra::data {
namespace {

// Generates one synthetic game content in two forms and times what it costs to build, set up, load
// and query it. BuildDatabase makes the objects directly in memory, while GeneratedPack writes
// equivalent content as JSON for the content loader to read back. The two are kept alike by hand,
// so a change to the shape of one belongs in the other too, or their timings stop being
// comparable. The benchmarks run under the framework; afterwards main prints mean times that are
// measured separately with a steady clock. With a write request on the command line, main only
// produces the JSON and measures nothing.
constexpr int kItems = 10000;
// Must stay above 500, because BM_StagePreview looks up STAGE_500 by name.
constexpr int kStages = 1000;

// The argument order is also the order of the three-element arrays that GeneratedPack writes for
// the same curves.
Int32Attribute Curve(int min, int max, float growth) {
    return Int32Attribute{{min, max, growth}};
}

// Half heroes, half equipment over three tiers, each hero evolving into the next; stages in a
// chain with three waves (one random), two random groups and three drops; one loot box per tier.
std::unique_ptr<GameDatabase> BuildDatabase() {
    // The database is returned before Setup, so that callers can time Setup with the build or
    // apart from it; each caller runs it itself.
    auto db = std::make_unique<GameDatabase>();
    db->playerMaxLevel = 50;
    db->playerExpTable = Curve(100, 50000, 1.5f);
    ItemTier* tiers[3];
    // Tiers grow with t: maximum levels 20, 30 and 40, evolve prices 1000, 2000 and 3000.
    for (int t = 0; t < 3; ++t) {
        ItemTier* tier = db->Create<ItemTier>("TIER_" + std::to_string(t));
        tier->maxLevel = 20 + 10 * t;
        tier->expTable = Curve(100, 10000 * (t + 1), 1.2f);
        tier->sellPriceTable = Curve(10, 1000, 1);
        tier->levelUpPriceTable = Curve(5, 500, 1);
        tier->rewardExpTable = Curve(50, 5000, 1);
        tier->evolvePrice = 1000 * (t + 1);
        tier->sortWeight = static_cast<uint16_t>(t);
        tiers[t] = tier;
    }
    // Typed lists beside db->items, for picking by position: heroes[h] is HERO_2h and gear[g] is
    // GEAR_(2g+1), since both kinds share one running number. GeneratedPack's heroId and gearId
    // rely on the same mapping.
    std::vector<CharacterItem*> heroes;
    std::vector<EquipmentItem*> gear;
    db->items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        BaseActorItem* item;
        if (i % 2 == 0) {
            auto* hero = db->Create<CharacterItem>("HERO_" + std::to_string(i));
            // The link is set backwards, once the next hero exists, so the last hero, HERO_9998,
            // evolves into nothing.
            if (!heroes.empty()) heroes.back()->evolveInfo.evolveItem = hero;
            heroes.push_back(hero);
            item = hero;
        } else {
            auto* piece = db->Create<EquipmentItem>("GEAR_" + std::to_string(i));
            piece->equippablePositions = {"WEAPON", "ARMOR"};
            piece->extraAttributes.pAtk = 10;
            gear.push_back(piece);
            item = piece;
        }
        item->title = "Item " + std::to_string(i);
        // Three does not divide evenly into the hero/gear alternation, so both kinds reach all
        // tiers: HERO_0, HERO_2 and HERO_4 get tiers 0, 2 and 1.
        item->itemTier = tiers[i % 3];
        item->attributes.hp = Curve(100 + i % 50, 5000, 1.1f);
        item->attributes.pAtk = Curve(10, 800, 1);
        item->attributes.spd = Curve(10, 60, 0.8f);
        db->items.push_back(item);
    }
    // A second pass is needed because hero h takes gear h, which is created one step after it:
    // HERO_0 needs two of GEAR_1. Writing the bound as h + 1 leaves out the last hero, which has
    // no evolution, and avoids subtracting from an unsigned size.
    for (size_t h = 0; h + 1 < heroes.size(); ++h) {
        heroes[h]->evolveInfo.requiredMaterials = {ItemAmount{gear[h % gear.size()], 2}};
    }
    Stage* previous = nullptr;
    db->stages.reserve(kStages);
    for (int s = 0; s < kStages; ++s) {
        auto* stage = db->Create<Stage>("STAGE_" + std::to_string(s));
        // Ten stages to a chapter: stage 0 is 1-1, stage 10 is 2-1 and stage 999 is 100-10.
        stage->stageNumber = std::to_string(s / 10 + 1) + "-" + std::to_string(s % 10 + 1);
        stage->requireStamina = 5;
        stage->randomSoftCurrencyMinAmount = 100;
        stage->randomSoftCurrencyMaxAmount = 200;
        stage->rewardPlayerExp = 50 + s;
        stage->rewardCharacterExp = 100 + s;
        // Each stage moves seven heroes on but uses offsets 0 to 8, so neighbours share two: stage
        // 0 uses heroes 0 to 8, stage 1 uses 7 to 15. The modulo wraps the later stages, so stage
        // 999 starts at 6993 % 5000 = 1993.
        auto hero = [&](int k) { return heroes[(s * 7 + k) % heroes.size()]; };
        // Foe levels vary with the stage in steps of twenty: the first foe runs from 1 to 20, the
        // last from 10 to 29. The middle wave lists no foes of its own and is flagged to use the
        // random groups below.
        stage->waves = {StageWave{false, {StageFoe{hero(0), 1 + s % 20}, StageFoe{hero(1), 2}}},
                        StageWave{true, {}},
                        StageWave{false,
                                  {StageFoe{hero(2), 5}, StageFoe{hero(3), 5},
                                   StageFoe{hero(4), 10 + s % 20}}}};
        stage->randomFoes = {StageRandomFoe{{StageFoe{hero(5), 3}, StageFoe{hero(6), 3}}, 3},
                             StageRandomFoe{{StageFoe{hero(7), 4}}, 1}};
        stage->rewardItems = {ItemDrop{{gear[s % gear.size()], 1}, 0.5f},
                              ItemDrop{{gear[(s + 1) % gear.size()], 1}, 0.25f},
                              ItemDrop{{hero(8), 1}, 0.05f}};
        // Each stage unlocks just the following one, so the last stage unlocks nothing.
        if (previous != nullptr) previous->unlockStages = {stage};
        previous = stage;
        db->stages.push_back(stage);
    }
    // Only the head of the chain is listed here; the other stages are reached through unlockStages
    // of the stage before.
    db->unlockStages = {db->stages.front()};
    for (int t = 0; t < 3; ++t) {
        auto* box = db->Create<LootBox>("BOX_" + std::to_string(t));
        box->lootboxPacks = {LootBoxPack{1, 100}, LootBoxPack{10, 900}};
        // Every box has its own fifty heroes, box 1 taking heroes 50 to 99. The weights cycle from
        // 1 to 5, which adds up to 150 a box.
        for (int r = 0; r < 50; ++r) {
            box->lootboxRewards.push_back(
                LootBoxReward{ItemAmount{heroes[(t * 50 + r) % heroes.size()], 1}, 1 + r % 5});
        }
        db->lootBoxes.push_back(box);
    }
    db->startCharacters = {heroes[0], heroes[1], heroes[2]};
    db->startItems = {ItemAmount{gear[0], 1}};
    return db;
}

// The database is destroyed at the end of the loop body, so its destruction is part of the
// measured time, unlike in PrintLoadFigure.
void BM_BuildAndSetup(benchmark::State& state) {
    for (auto _ : state) {
        auto db = BuildDatabase();
        db->Setup();
        benchmark::DoNotOptimize(db->Items().Size());
    }
}
BENCHMARK(BM_BuildAndSetup)->Unit(benchmark::kMillisecond);

// Setup runs again and again on the same database, so every pass after the first measures setting
// up one that is already set up. This needs Setup to be repeatable.
void BM_SetupOnly(benchmark::State& state) {
    auto db = BuildDatabase();
    for (auto _ : state) {
        db->Setup();
        benchmark::DoNotOptimize(db->Stages().Size());
    }
}
BENCHMARK(BM_SetupOnly)->Unit(benchmark::kMillisecond);

void BM_ItemLookup(benchmark::State& state) {
    auto db = BuildDatabase();
    db->Setup();
    int i = 0;
    // Copied once before the loop, so that making the key list is not measured.
    const std::vector<std::string> keys = db->Items().Keys();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->Items().Find(keys[i]));
        // The step shares no factor with 10,000, so the walk visits every index once before it
        // repeats, in scattered order: 0, 7919, 5838, 3757. Another item count needs the same
        // check, and the key list must hold at least kItems entries.
        i = (i + 7919) % kItems;
    }
}
BENCHMARK(BM_ItemLookup);

void BM_CurveCalculate(benchmark::State& state) {
    const Int32Attribute curve = Curve(100, 10000, 1.2f);
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Calculate(level, 30));
        // Cycles through levels 1 to 30, the maximum passed to Calculate; level 30 goes back to 1,
        // so level 0 never occurs.
        level = level % 30 + 1;
    }
}
BENCHMARK(BM_CurveCalculate);

void BM_StagePreview(benchmark::State& state) {
    auto db = BuildDatabase();
    db->Setup();
    const BaseStage* stage = db->Stages().Get("STAGE_500");
    for (auto _ : state) benchmark::DoNotOptimize(stage->GetCharacters());
}
BENCHMARK(BM_StagePreview)->Unit(benchmark::kMicrosecond);

void BM_LootBoxDraw(benchmark::State& state) {
    auto db = BuildDatabase();
    db->Setup();
    const LootBox* box = db->LootBoxes().Get("BOX_1");
    // A fixed seed starts each run of the benchmark from the same random state, which keeps runs
    // comparable.
    engine::Random::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(box->RandomReward());
}
BENCHMARK(BM_LootBoxDraw)->Unit(benchmark::kMicrosecond);

// A content pack of kItems items and kStages stages written as JSON files into a temporary
// directory, shaped like BuildDatabase's: heroes evolving into the next, gear, three tiers, stages
// in a chain with three waves (one random), two random groups and three drops, three loot boxes.
class GeneratedPack {
public:
    // Into a fresh temporary directory, removed with the pack; or into `keepIn`, which stays.
    explicit GeneratedPack(const std::filesystem::path& keepIn = {}) : keep_(!keepIn.empty()) {
        using nlohmann::json;
        // The random suffix keeps benches that run at the same time from writing into, or
        // removing, each other's directory.
        dir_ = keep_ ? keepIn
                     : std::filesystem::temp_directory_path() /
                           ("vantorra_data_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        json tiers = json::array();
        for (int t = 0; t < 3; ++t) {
            tiers.push_back({{"id", "TIER_" + std::to_string(t)},
                             {"maxLevel", 20 + 10 * t},
                             {"expTable", {100, 10000 * (t + 1), 1.2}},
                             {"sellPriceTable", {10, 1000, 1}},
                             {"levelUpPriceTable", {5, 500, 1}},
                             {"rewardExpTable", {50, 5000, 1}},
                             {"evolvePrice", 1000 * (t + 1)},
                             {"sortWeight", t}});
        }
        json heroes = json::array();
        json gear = json::array();
        // Turns a position in the hero list into its id, wrapping at the end as BuildDatabase
        // does: position 3 is HERO_6 and position 5000 is HERO_0 again. It holds only while kItems
        // is even.
        const auto heroId = [](int h) { return "HERO_" + std::to_string(2 * (h % (kItems / 2))); };
        // The same for gear, which has the odd numbers: position 3 is GEAR_7.
        const auto gearId = [](int g) {
            return "GEAR_" + std::to_string(2 * (g % (kItems / 2)) + 1);
        };
        for (int i = 0; i < kItems; ++i) {
            // The part common to heroes and gear. The description and icon have no counterpart in
            // BuildDatabase; they add text for the parser to read.
            json item = {
                {"title", "Item " + std::to_string(i)},
                {"description", "A generated item for the load bench."},
                {"icon",
                 {{"id", "icon_" + std::to_string(i)}, {"color", "#336699"}, {"glyph", "X"}}},
                {"itemTier", "TIER_" + std::to_string(i % 3)},
                {"attributes",
                 {{"hp", {100 + i % 50, 5000, 1.1}},
                  {"pAtk", {10, 800, 1}},
                  {"spd", {10, 60, 0.8}}}}};
            if (i % 2 == 0) {
                item["id"] = "HERO_" + std::to_string(i);
                item["model"] = "model_hero";
                // The next hero is two numbers on, so HERO_9998 gets no evolveInfo. The other
                // heroes name a hero that comes later in the list and gear from another file, so
                // these ids cannot be resolved while reading straight through.
                if (i + 2 < kItems) {
                    // The extra braces around the material make an array holding one object;
                    // without them the JSON library would build a bare object.
                    item["evolveInfo"] = {
                        {"evolveItem", "HERO_" + std::to_string(i + 2)},
                        {"requiredMaterials", {{{"item", gearId(i / 2)}, {"amount", 2}}}}};
                }
                heroes.push_back(std::move(item));
            } else {
                item["id"] = "GEAR_" + std::to_string(i);
                item["equippablePositions"] = {"WEAPON", "ARMOR"};
                item["extraAttributes"] = {{"pAtk", 10}};
                gear.push_back(std::move(item));
            }
        }
        json stages = json::array();
        for (int s = 0; s < kStages; ++s) {
            // Takes the offset within the stage, as the hero lambda in BuildDatabase does, plus
            // the foe's level.
            const auto foe = [&](int k, int level) {
                return json{{"character", heroId(s * 7 + k)}, {"level", level}};
            };
            json stage = {
                {"id", "STAGE_" + std::to_string(s)},
                {"stageNumber", std::to_string(s / 10 + 1) + "-" + std::to_string(s % 10 + 1)},
                {"requireStamina", 5},
                {"randomSoftCurrencyMinAmount", 100},
                {"randomSoftCurrencyMaxAmount", 200},
                {"rewardPlayerExp", 50 + s},
                {"rewardCharacterExp", 100 + s},
                {"waves",
                 {{{"foes", {foe(0, 1 + s % 20), foe(1, 2)}}},
                  {{"useRandomFoes", true}},
                  {{"foes", {foe(2, 5), foe(3, 5), foe(4, 10 + s % 20)}}}}},
                {"randomFoes",
                 {{{"foes", {foe(5, 3), foe(6, 3)}}, {"randomWeight", 3}},
                  {{"foes", {foe(7, 4)}}, {"randomWeight", 1}}}},
                {"rewardItems",
                 {{{"item", gearId(s)}, {"amount", 1}, {"randomRate", 0.5}},
                  {{"item", gearId(s + 1)}, {"amount", 1}, {"randomRate", 0.25}},
                  {{"item", heroId(s * 7 + 8)}, {"amount", 1}, {"randomRate", 0.05}}}}};
            // The braces make a one-element array rather than a plain string. The last stage has
            // no key at all.
            if (s + 1 < kStages) stage["unlockStages"] = {"STAGE_" + std::to_string(s + 1)};
            stages.push_back(std::move(stage));
        }
        json boxes = json::array();
        for (int t = 0; t < 3; ++t) {
            json rewards = json::array();
            for (int r = 0; r < 50; ++r) {
                rewards.push_back(
                    {{"item", heroId(t * 50 + r)}, {"amount", 1}, {"randomWeight", 1 + r % 5}});
            }
            boxes.push_back(
                {{"id", "BOX_" + std::to_string(t)},
                 {"lootboxPacks",
                  {{{"openAmount", 1}, {"price", 100}}, {{"openAmount", 10}, {"price", 900}}}},
                 {"lootboxRewards", std::move(rewards)}});
        }
        json game = {{"playerMaxLevel", 50},
                     {"playerExpTable", {100, 50000, 1.5}},
                     {"startCharacters", {heroId(0), heroId(1), heroId(2)}},
                     {"startItems", {{{"item", gearId(0)}, {"amount", 1}}}},
                     {"unlockStages", {"STAGE_0"}}};
        // Each file is an object with a single top-level key that names its content.
        Write("tiers.json", {{"tiers", tiers}});
        Write("heroes.json", {{"heroes", heroes}});
        Write("equipment.json", {{"equipment", gear}});
        Write("stages.json", {{"stages", stages}});
        Write("lootboxes.json", {{"lootBoxes", boxes}});
        Write("game.json", {{"game", game}});
    }
    ~GeneratedPack() {
        if (!keep_) std::filesystem::remove_all(dir_);
    }
    // A copy would share the directory, and the first of the two to be destroyed would remove the
    // files under the other.
    GeneratedPack(const GeneratedPack&) = delete;
    GeneratedPack& operator=(const GeneratedPack&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Bytes of JSON written, for the printed figure.
    std::uintmax_t Bytes() const { return bytes_; }

private:
    // The text is indented, so the byte count and the parsing work include that whitespace. Binary
    // mode keeps line ends as they are, so the count matches the file size, and the temporary
    // stream closes the file at the end of the statement, before a loader can open it.
    void Write(const std::string& name, const nlohmann::json& content) {
        const std::string text = content.dump(2);
        bytes_ += text.size();
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    bool keep_;
    std::filesystem::path dir_;
    std::uintmax_t bytes_ = 0;
};

void BM_LoadContentPack(benchmark::State& state) {
    // Generated once, outside the timed loop, so only loading is measured.
    const GeneratedPack pack;
    for (auto _ : state) {
        loader::ContentLoadResult result = loader::LoadContentPack(pack.Dir());
        if (!result.Ok()) {
            // Reading the first error relies on a failed load reporting at least one.
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(result.errors.front().ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.database->Items().Size());
    }
}
BENCHMARK(BM_LoadContentPack)->Unit(benchmark::kMillisecond);

// Mean wall time of building and setting up the generated database, over a few runs.
void PrintLoadFigure() {
    constexpr int kRuns = 10;
    double total = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        auto db = BuildDatabase();
        db->Setup();
        // The clock is read before the database goes out of scope, so the mean leaves out its
        // destruction.
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                     .count();
        benchmark::DoNotOptimize(db->Items().Size());
    }
    std::printf(
        "data_bench: build + Setup of %d items and %d stages: %.2f ms mean of %d runs "
        "(goal for the whole content load: under 50 ms)\n",
        kItems, kStages, total / kRuns, kRuns);

    const GeneratedPack pack;
    double loadTotal = 0;
    size_t errors = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        loader::ContentLoadResult result = loader::LoadContentPack(pack.Dir());
        loadTotal +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        // A failed load does not stop the runs; the errors are summed, and any at all add a
        // warning to the printed line, so that the time is not taken for that of a full load.
        errors += result.errors.size();
    }
    std::printf(
        "data_bench: JSON content load (read, parse, both passes, Setup) of %d items and %d "
        "stages, %.1f MB: %.2f ms mean of %d runs, goal under 50 ms%s\n",
        kItems, kStages, static_cast<double>(pack.Bytes()) / 1e6, loadTotal / kRuns, kRuns,
        errors == 0 ? "" : " (THE PACK DID NOT LOAD)");
}

}  // namespace
}  // namespace vantorra::data

int main(int argc, char** argv) {
    // `data_bench --write-pack=DIR` only writes the generated pack into DIR (for timing other
    // programs on it, bench/content_check_bench.sh) and runs nothing.
    constexpr std::string_view kWritePack = "--write-pack=";
    // Handled before the benchmark library sees the arguments, as it would report this one as
    // unrecognized. The first match decides and ends the program.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(kWritePack)) continue;
        const std::filesystem::path dir(arg.substr(kWritePack.size()));
        // An empty path must be refused, because GeneratedPack would take it as a request for a
        // temporary directory and remove the pack again on exit. The exists test comes before
        // is_empty, which throws for a missing path. A directory with content is refused so that
        // the pack does not mix with other files.
        if (dir.empty() || (std::filesystem::exists(dir) && !std::filesystem::is_empty(dir))) {
            std::fprintf(stderr, "data_bench: --write-pack needs a new or empty directory\n");
            return 1;
        }
        // The constructor does all the writing, and since a directory was given, the destructor
        // leaves the files in place.
        const vantorra::data::GeneratedPack pack(dir);
        std::printf("data_bench: wrote %d items and %d stages, %.1f MB, to %s\n",
                    vantorra::data::kItems, vantorra::data::kStages,
                    static_cast<double>(pack.Bytes()) / 1e6, dir.string().c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs outside the framework, so the two figures are printed whatever benchmark filter was
    // given.
    vantorra::data::PrintLoadFigure();
    return 0;
}
