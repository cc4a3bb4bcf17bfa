// Service operation latencies on a player holding 500 items, for both backends, each next to its
// store's floor (one transaction that changes one record: one durable commit) and, for the SQL
// store, next to the same operation done the old way (a connection per statement, no transaction).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "data/LootBox.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

using namespace vantorra;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Milliseconds per call of `run`, median over `rounds`; `prepare` runs untimed before each.
double Measure(int rounds, const std::function<void()>& prepare, const std::function<void()>& run) {
    std::vector<double> samples;
    for (int round = 0; round < rounds; ++round) {
        if (prepare) prepare();
        const auto start = Clock::now();
        run();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(samples);
}

struct Figures {
    std::string name;
    double floor = 0;
    std::vector<std::pair<std::string, double>> operations;
    double login = 0;
};

// Runs the operations on one service whose current player holds 500 items.
Figures Run(const std::string& name, service::RulesGameService& svc, int rounds) {
    Figures figures;
    figures.name = name;
    auto& store = svc.Store();
    const data::GameDatabase& db = *data::GameDatabase::Current();
    player::ClearAllPlayerData();

    std::shared_ptr<player::Player> me;
    figures.login = Measure(1, {}, [&] {
        svc.GuestLogin("bench-device-" + engine::NewGuid(), [&](auto result) { me = result->player; });
    });
    player::Player::SetCurrentPlayer(me);
    svc.SetPrefsLogin(me->Id(), me->LoginToken());

    // Fill the bag: 500 pieces of equipment, the same few kinds over and over.
    std::vector<std::string> equipment;
    for (const auto& [id, item] : db.Items()) {
        if (item->Type() == "EquipmentItem") equipment.push_back(id);
    }
    store.RunTransaction([&] {
        for (int i = 0; i < 500; ++i) {
            player::PlayerItem item;
            item.SetId(engine::NewGuid());
            item.SetPlayerId(me->Id());
            item.SetDataId(equipment[static_cast<size_t>(i) % equipment.size()]);
            item.SetAmount(1);
            store.InsertItem(item);
        }
    });
    svc.GetItemList([](auto result) { player::PlayerItem::SetDataRange(result->list); });
    svc.GetFormationList([](auto result) { player::PlayerFormation::SetDataRange(result->list); });
    auto rich = [&] {
        store.RunTransaction([&] {
            for (const auto* currency : {&db.softCurrency, &db.hardCurrency}) {
                auto record = store.FindCurrency(me->Id(), currency->id);
                record->SetAmount(1'000'000'000);
                store.UpdateCurrency(*record);
            }
        });
    };
    rich();

    auto soft = store.FindCurrency(me->Id(), db.softCurrency.id);
    figures.floor = Measure(rounds, {}, [&] {
        store.RunTransaction([&] {
            soft->SetAmount(soft->Amount() + 1);
            store.UpdateCurrency(*soft);
        });
    });

    figures.operations.emplace_back("GetItemList", Measure(rounds, {}, [&] { svc.GetItemList({}); }));

    std::string hero;
    for (const auto& item : player::PlayerItem::DataMap().Values()) {
        if (item->CharacterData() != nullptr) hero = item->Id();
    }
    size_t nextMaterial = 0;
    std::vector<std::shared_ptr<player::PlayerItem>> bag;
    for (const auto& item : player::PlayerItem::DataMap().Values()) {
        if (item->EquipmentData() != nullptr) bag.push_back(item);
    }
    service::ItemAmounts materials;
    figures.operations.emplace_back(
        "LevelUpItem (5 materials)",
        Measure(rounds,
                [&] {
                    materials = {};
                    for (int i = 0; i < 5; ++i) materials.Set(bag[nextMaterial++ % bag.size()]->Id(), 1);
                },
                [&] { svc.LevelUpItem(hero, materials, {}, {}); }));

    std::string box;
    for (const auto& [id, lootBox] : db.LootBoxes()) {
        if (lootBox->lootboxPacks.size() > 1) box = id;
    }
    figures.operations.emplace_back("OpenLootBox (10x)",
                                    Measure(rounds, {}, [&] { svc.OpenLootBox(box, 1, {}, {}); }));

    const std::string stage = db.Stages().Keys().front();
    std::string session;
    figures.operations.emplace_back(
        "FinishStage (win)",
        Measure(rounds,
                [&] {
                    engine::Device::AdvanceClock(int64_t{24} * 3600 * engine::kTicksPerSecond);
                    svc.StartStage(stage, [&](auto result) { session = result->session; }, {});
                },
                [&] { svc.FinishStage(session, service::BaseGameService::BATTLE_RESULT_WIN, 0, {}, {}); }));

    int position = 0;
    figures.operations.emplace_back("SetFormation", Measure(rounds, {}, [&] {
                                        svc.SetFormation(hero, me->SelectedFormation(), position++ % 5, {}, {});
                                    }));
    return figures;
}

}  // namespace

int main() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const auto directory = std::filesystem::temp_directory_path() / ("vantorra-service-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    engine::Settings::Open(directory / "settings.json");
    auto content = data::loader::LoadContentPack(std::filesystem::path(VANTORRA_SOURCE_DIR) / "content" / "default");
    if (!content.Ok()) {
        std::fprintf(stderr, "the shipped content does not load\n");
        return 1;
    }
    data::GameDatabase::SetCurrent(content.database.get());
    engine::Random::Seed(1);
    engine::World world;
    constexpr int kRounds = 25;

    std::vector<Figures> results;
    {
        auto* sql = world.CreateObject("Sql")->AddComponent<service::SQLiteGameService>((directory / "bench.sqlite3").string());
        results.push_back(Run("SQLite", *sql, kRounds));
        world.DestroyImmediate(sql->Owner());
    }
    {
        auto* doc = world.CreateObject("Doc")->AddComponent<service::DocumentStoreGameService>((directory / "bench.db").string());
        results.push_back(Run("Document store", *doc, kRounds));
        world.DestroyImmediate(doc->Owner());
    }
    Figures perStatement;
    {
        service::SqliteOptions oldWay;
        oldWay.reopenPerStatement = true;
        auto* sql = world.CreateObject("Old")->AddComponent<service::SQLiteGameService>(
            (directory / "old.sqlite3").string(), oldWay);
        perStatement = Run("SQLite, a connection per statement", *sql, 3);
        world.DestroyImmediate(sql->Owner());
    }

    std::printf("Median milliseconds per call, a player holding 500 items (synchronous=FULL, durable commits).\n\n");
    std::printf("%-28s %10s %8s %12s %10s %8s %14s\n", "operation", "SQLite", "/floor", "per-stmt", "speedup",
                "docstore", "/floor");
    for (size_t i = 0; i < results[0].operations.size(); ++i) {
        const auto& [name, sqlMs] = results[0].operations[i];
        const double docMs = results[1].operations[i].second;
        const double oldMs = perStatement.operations[i].second;
        std::printf("%-28s %10.3f %7.2fx %12.3f %9.1fx %8.3f %13.2fx\n", name.c_str(), sqlMs, sqlMs / results[0].floor,
                    oldMs, oldMs / sqlMs, docMs, docMs / results[1].floor);
    }
    std::printf("%-28s %10.3f %8s %12.3f %10s %8.3f\n", "floor (one durable commit)", results[0].floor, "",
                perStatement.floor, "", results[1].floor);
    std::printf("%-28s %10.3f %8s %12s %10s %8.3f\n", "GuestLogin (password hash)", results[0].login, "", "", "",
                results[1].login);
    data::GameDatabase::SetCurrent(nullptr);
    engine::Settings::Close();
    std::filesystem::remove_all(directory);
    return 0;
}
