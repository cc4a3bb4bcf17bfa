// Document-store costs: the floor of a durable write (one small document, one commit) and one
// player's 500 documents read among 50 players, through the index (with and without reading the
// fields directly) and, for scale, by a scan.
// Prints the median of several repetitions of each; TMPDIR picks the disk the files go on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/docstore/Collection.h"
#include "engine/docstore/DocStore.h"

namespace vantorra::engine {
namespace {

// The size of the player records the service will keep: a handful of short fields.
struct Item {
    std::string id;
    std::string playerId;
    std::string dataId;
    int amount = 1;
    int exp = 0;
    std::string equipItemId;
    std::string equipPosition;

    const std::string& Id() const { return id; }
    const std::string& PlayerId() const { return playerId; }
    nlohmann::json ToJson() const {
        return {{"id", id},
                {"playerId", playerId},
                {"dataId", dataId},
                {"amount", amount},
                {"exp", exp},
                {"equipItemId", equipItemId},
                {"equipPosition", equipPosition}};
    }
    template <class Json>
    static Item FromJson(const Json& j) {
        return {Field<std::string>(j, "id"),
                Field<std::string>(j, "playerId"),
                Field<std::string>(j, "dataId"),
                Field<int>(j, "amount"),
                Field<int>(j, "exp"),
                Field<std::string>(j, "equipItemId"),
                Field<std::string>(j, "equipPosition")};
    }
};

// The same document read through a JSON value only, as a FromJson over nlohmann::json does.
struct JsonValueItem {
    Item item;
    const std::string& Id() const { return item.id; }
    const std::string& PlayerId() const { return item.playerId; }
    nlohmann::json ToJson() const { return item.ToJson(); }
    static JsonValueItem FromJson(const nlohmann::json& j) { return {Item::FromJson(j)}; }
};

// A GUID-shaped text, as the service's ids will be.
std::string Guid(int a, int b) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x-1d2e-4f5a-9b8c-%012x", a * 7919 + 17, b * 104729 + 3);
    return text;
}

class TempStore {
public:
    explicit TempStore(const char* name, bool durable) {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-docstore-bench-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(directory_);
        DocStoreOptions options;
        options.durable = durable;
        store_.emplace(directory_ / "bench.db", options);
    }
    ~TempStore() {
        store_.reset();
        std::filesystem::remove_all(directory_);
    }
    DocStore& Store() { return *store_; }

private:
    std::filesystem::path directory_;
    std::optional<DocStore> store_;
};

void UpdateOne(benchmark::State& state, bool durable) {
    TempStore temp(durable ? "floor" : "nosync", durable);
    Collection<Item> items(temp.Store(), "playerItem");
    Item item{Guid(1, 1), Guid(2, 2), "hero_knight", 1, 0, "", ""};
    temp.Store().Write([&](WriteTxn& txn) { items.Insert(txn, item); });
    for (auto _ : state) {
        ++item.exp;
        temp.Store().Write([&](WriteTxn& txn) { items.Update(txn, item); });
    }
}

// The floor of every backend operation: one durable commit of one small document.
void BM_DurableUpdateOne(benchmark::State& state) {
    UpdateOne(state, true);
}
BENCHMARK(BM_DurableUpdateOne)->Unit(benchmark::kMicrosecond)->Repetitions(7)->UseRealTime();

// The same without the fsync: what the store costs on its own.
void BM_NoSyncUpdateOne(benchmark::State& state) {
    UpdateOne(state, false);
}
BENCHMARK(BM_NoSyncUpdateOne)->Unit(benchmark::kMicrosecond)->Repetitions(7)->UseRealTime();

constexpr int kPlayers = 50;
constexpr int kItemsPerPlayer = 500;

// 50 players of 500 items each, written in player-interleaved order as a long game would.
template <class Doc>
void Fill(DocStore& store, const Collection<Doc>& items) {
    store.Write([&](WriteTxn& txn) {
        for (int i = 0; i < kItemsPerPlayer; ++i) {
            for (int p = 0; p < kPlayers; ++p) {
                items.Insert(txn, Doc{Item{Guid(p, i), "player-" + std::to_string(p),
                                           "hero_" + std::to_string(i % 40), 1, i * 10, "", ""}});
            }
        }
    });
}

template <class Doc>
void ReadOnePlayer(benchmark::State& state) {
    TempStore temp("index", false);
    Collection<Doc> items(temp.Store(), "playerItem");
    Fill(temp.Store(), items);
    for (auto _ : state) {
        auto found = temp.Store().Read(
            [&](const Txn& txn) { return items.FindAllByPlayerId(txn, "player-17"); });
        if (found.size() != kItemsPerPlayer) state.SkipWithError("wrong number of documents");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kItemsPerPlayer);
}

// One player's list, as the service's list reads will ask for it.
void BM_ReadOnePlayerThroughIndex(benchmark::State& state) {
    ReadOnePlayer<Item>(state);
}
BENCHMARK(BM_ReadOnePlayerThroughIndex)->Unit(benchmark::kMicrosecond)->Repetitions(7);

// The same with a FromJson over nlohmann::json only: what reading the fields saves.
void BM_ReadOnePlayerThroughIndexJsonValue(benchmark::State& state) {
    ReadOnePlayer<JsonValueItem>(state);
}
BENCHMARK(BM_ReadOnePlayerThroughIndexJsonValue)->Unit(benchmark::kMicrosecond)->Repetitions(7);

void BM_ReadOnePlayerByScan(benchmark::State& state) {
    TempStore temp("scan", false);
    Collection<Item> items(temp.Store(), "playerItem");
    Fill(temp.Store(), items);
    for (auto _ : state) {
        auto found = temp.Store().Read([&](const Txn& txn) {
            return items.FindAll(txn,
                                 [](const Item& item) { return item.playerId == "player-17"; });
        });
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kItemsPerPlayer);
}
BENCHMARK(BM_ReadOnePlayerByScan)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// Shows the medians only: the repetitions are there to steady the figure, not to be read.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> medians;
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians.push_back(run);
            }
        }
        if (!medians.empty()) ConsoleReporter::ReportRuns(medians);
    }
};

}  // namespace
}  // namespace vantorra::engine

int main(int argc, char** argv) {
    vantorra::engine::Log::SetMinimumLevel(vantorra::engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    vantorra::engine::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
