// Player data costs: level lookups of players and owned items, cached (the screens read them
// every frame) against a recalculation from experience, and a sort of an item list. The goal is a
// cached level lookup under 20 ns; the figures are printed last.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/ItemTier.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "player/PlayerItemSort.h"
#include "player/PlayerTables.h"

namespace vantorra::player {
namespace {

// Hero takes its index modulo this count, so an index of 1000 or more still names a definition
// that Content created.
constexpr int kHeroes = 1000;

// A player table of 100 levels and heroes of one tier of 60 levels, among a thousand items, so
// that the map lookup behind a record's definition is a realistic one.
struct Content {
    data::GameDatabase db;
    Content() {
        db.playerMaxLevel = 100;
        db.playerExpTable = data::Int32Attribute{{100, 100000, 1.5f}};
        auto* tier = db.Create<data::ItemTier>("TIER");
        tier->maxLevel = 60;
        tier->expTable = data::Int32Attribute{{100, 20000, 1.2f}};
        tier->sellPriceTable = data::Int32Attribute{{10, 1000, 1}};
        for (int i = 0; i < kHeroes; ++i) {
            auto* hero = db.Create<data::CharacterItem>("HERO_" + std::to_string(i));
            hero->itemTier = tier;
            hero->attributes.hp = data::Int32Attribute{{100, 5000, 1}};
            db.items.push_back(hero);
        }
        // Runs after the tables are filled and the heroes listed, and before the database becomes
        // the current one.
        db.Setup();
        data::GameDatabase::SetCurrent(&db);
    }
    // The destructor body runs before `db` is destroyed, so the global pointer is cleared while
    // the database still exists. The benchmarks declare Content first for the same reason: players
    // and items declared after it are gone before it is.
    ~Content() {
        ClearAllPlayerData();
        data::GameDatabase::SetCurrent(nullptr);
    }
};

std::shared_ptr<PlayerItem> Hero(int index, int exp) {
    auto item = std::make_shared<PlayerItem>();
    item->SetId("item-" + std::to_string(index));
    item->SetPlayerId("p1");
    item->SetDataId("HERO_" + std::to_string(index % kHeroes));
    item->SetExp(exp);
    return item;
}

void BM_PlayerLevelCached(benchmark::State& state) {
    Content content;
    Player player;
    player.SetExp(2'000'000);
    // This read, before the timed loop, does the calculation that SetExp calls for, so the loop
    // meets only the cached level.
    benchmark::DoNotOptimize(player.Level());
    for (auto _ : state) benchmark::DoNotOptimize(player.Level());
}
BENCHMARK(BM_PlayerLevelCached);

// Each read follows a change of experience, so every read walks the table from level 1.
void BM_PlayerLevelRecalculated(benchmark::State& state) {
    Content content;
    Player player;
    int exp = 2'000'000;
    for (auto _ : state) {
        player.SetExp(++exp);
        benchmark::DoNotOptimize(player.Level());
    }
}
BENCHMARK(BM_PlayerLevelRecalculated);

void BM_ItemLevelCached(benchmark::State& state) {
    Content content;
    const auto item = Hero(500, 300'000);
    benchmark::DoNotOptimize(item->Level());
    for (auto _ : state) benchmark::DoNotOptimize(item->Level());
}
BENCHMARK(BM_ItemLevelCached);

void BM_ItemLevelRecalculated(benchmark::State& state) {
    Content content;
    const auto item = Hero(500, 300'000);
    int exp = 300'000;
    for (auto _ : state) {
        item->SetExp(++exp);
        benchmark::DoNotOptimize(item->Level());
    }
}
BENCHMARK(BM_ItemLevelRecalculated);

void BM_ItemSellPriceCachedLevel(benchmark::State& state) {
    Content content;
    const auto item = Hero(500, 300'000);
    for (auto _ : state) benchmark::DoNotOptimize(item->SellPrice());
}
BENCHMARK(BM_ItemSellPriceCachedLevel);

void BM_SortLevel(benchmark::State& state) {
    Content content;
    PlayerItemSort::List items;
    // The stride scatters the experience so the list starts out unsorted: item 50 gets 395,950 and
    // item 51 wraps round to 3,869. No two items share a value, since 7919 and 400,000 have no
    // common factor.
    for (int i = 0; i < state.range(0); ++i) items.push_back(Hero(i, (i * 7919) % 400'000));
    for (auto _ : state) {
        // Each iteration sorts a fresh copy, as a second sort of the same list would find it
        // already in order. The copying is part of the measured time.
        PlayerItemSort::List copy = items;
        PlayerItemSort::SortLevel(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortLevel)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Mean time of one call over a fixed number of calls, loop included. ClobberMemory makes the
// compiler assume that memory has changed, so it can't read once and reuse the result.
template <class Read>
double NanosecondsPerCall(Read read) {
    constexpr int kCalls = 20'000'000;
    // Adding up the results keeps the calls from being dropped. The sum must fit an int:
    // 20,000,000 calls at level 100 give 2,000,000,000, just under the limit of 2,147,483,647, so
    // more calls or higher levels need a wider type.
    int sink = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        sink += read();
        benchmark::ClobberMemory();
    }
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double, std::nano>(elapsed).count() / kCalls;
}

void PrintLevelFigures() {
    Content content;
    Player player;
    player.SetExp(2'000'000);
    const auto item = Hero(500, 300'000);
    const double playerNs = NanosecondsPerCall([&] { return player.Level(); });
    const double itemNs = NanosecondsPerCall([&] { return item->Level(); });
    // Experience climbs from 300,000 to 20,300,000 over these calls, so the figure is a mean over
    // that whole range and not the cost at one level.
    int exp = 300'000;
    const double recalculatedNs = NanosecondsPerCall([&] {
        item->SetExp(++exp);
        return item->Level();
    });
    std::printf(
        "player_bench: cached level lookup: player %.2f ns, item %.2f ns (goal: under 20 ns); "
        "item level recalculated from experience: %.2f ns (%.0fx the cached read)\n",
        playerNs, itemNs, recalculatedNs, recalculatedNs / itemNs);
}

}  // namespace
}  // namespace vantorra::player

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs whatever benchmarks the command line selected, with a Content of its own.
    vantorra::player::PrintLevelFigures();
    return 0;
}
