// Service operation latencies on a player holding many items, for both backends, each next to its
// store's floor (one transaction that changes one record: one durable commit; a write that
// changes nothing commits nothing and syncs nothing, so it is no floor).
//
//     service_bench               a player holding 500 items, plus the SQL store the old way
//                                 (a connection per statement, no transaction)
//     service_bench --items N     a player holding N items
//     service_bench --scale       1,000, 10,000 and 50,000 items, and how each write grows
//     ... --no-sync               commits without the disk flush: the calls' own cost
//
// Last, a whole `vantorra battle` process on a fresh data directory beside one for the player it
// made (goal: at most 2x), when the binary is built beside the benchmarks.
//
// Goals: every write within 3x its store's floor at every size, and within 1.5x of itself from
// 1,000 to 50,000 items; a 10-pick loot box within 2.5x and 1.3x. Reading the whole bag
// (GetItemList) is linear by nature; it is shown per item. The accounts lines show making a new
// guest beside a stored token's login and a chosen password's registration (the slow hash).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/BaseItem.h"
#include "data/BaseStage.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/IapPackage.h"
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

// Takes a copy because sorting reorders it. With an even count it gives the upper of the two
// middle values: for 1, 2, 3, 4 that is index 2, the value 3. No samples give 0.
double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

double Time(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per call of `run`, median over `rounds`; `prepare` runs untimed before each.
double Measure(int rounds, const std::function<void()>& prepare, const std::function<void()>& run) {
    std::vector<double> samples;
    for (int round = 0; round < rounds; ++round) {
        // An empty std::function tests false, so passing `{}` means there is nothing to prepare.
        if (prepare) prepare();
        samples.push_back(Time(run));
    }
    return Median(samples);
}

struct WriteFigure {
    std::string name;
    double ms = -1;  // negative when the content offers no case
    // The floor, timed in the same rounds: the disk's pace drifts while the bench runs.
    double floor = 0;
};

struct Figures {
    std::string name;
    double floor = 0;  // over every round of every write
    std::vector<WriteFigure> writes;  // in the order they run
    double itemList = 0;
    int itemsListed = 0;
    double newGuest = 0;       // a guest login that makes the player
    double existingLogin = 0;  // the token validation of a player the file already holds
    double registration = 0;   // a chosen password: Argon2id at the interactive cost
};

// The ratio to the floor each write is held to, and how much it may grow with the bag.
struct Goal {
    double ratio;
    double growth;
};

Goal GoalFor(const std::string& write) {
    return write.rfind("OpenLootBox", 0) == 0 ? Goal{2.5, 1.3} : Goal{3.0, 1.5};
}

// The first item definition that, at its top level, evolves, and what it needs.
struct EvolveCase {
    std::string dataId;
    int exp = 0;
    std::vector<std::pair<std::string, int>> materials;
};

std::optional<EvolveCase> FindEvolveCase(const data::GameDatabase& db) {
    for (const auto& [id, item] : db.Items()) {
        player::PlayerItem probe;
        probe.SetId("probe");
        probe.SetDataId(id);
        probe.SetAmount(1);
        // Enough experience to bring the probe to its top level, where CanEvolve can say yes. The
        // experience goes into the case, so the records inserted later start from the same state.
        probe.SetExp(1'000'000'000);
        if (!probe.CanEvolve()) continue;
        EvolveCase found{id, probe.Exp(), {}};
        for (const auto& [material, amount] : probe.EvolveMaterials()) found.materials.emplace_back(material, amount);
        return found;
    }
    return std::nullopt;
}

// Runs the operations on one service whose current player holds `items` items.
Figures Run(const std::string& name, service::RulesGameService& svc, int items, int rounds) {
    Figures figures;
    figures.name = name;
    auto& store = svc.Store();
    const data::GameDatabase& db = *data::GameDatabase::Current();
    player::ClearAllPlayerData();

    std::shared_ptr<player::Player> me;
    svc.GuestLogin("bench-device-" + engine::NewGuid(), [&](auto result) { me = result->player; });
    player::Player::SetCurrentPlayer(me);
    svc.SetPrefsLogin(me->Id(), me->LoginToken());
    // Before the bag fills: what a start with a stored login pays, beside what a first start pays.
    figures.existingLogin = Measure(rounds, {}, [&] { svc.ValidateLoginToken(false, {}, {}); });
    figures.newGuest =
        Measure(rounds, {}, [&] { svc.GuestLogin("bench-device-" + engine::NewGuid(), {}, {}); });
    figures.registration = Measure(
        1, {}, [&] { svc.Register("bench-" + engine::NewGuid(), "a chosen password", {}, {}); });
    player::Player::SetCurrentPlayer(me);
    svc.SetPrefsLogin(me->Id(), me->LoginToken());

    // Fill the bag with heroes and equipment, every kind over and over: whatever a loot box, a
    // package or a stage grants, the player already holds many of it.
    std::vector<std::string> kinds;
    for (const auto& [id, item] : db.Items()) {
        if (item->Type() == "EquipmentItem" || item->Type() == "CharacterItem") kinds.push_back(id);
    }
    auto insert = [&](const std::string& dataId, int amount, int exp) {
        player::PlayerItem item;
        item.SetId(engine::NewGuid());
        item.SetPlayerId(me->Id());
        item.SetDataId(dataId);
        item.SetAmount(amount);
        item.SetExp(exp);
        store.InsertItem(item);
        return item.Id();
    };
    store.RunTransaction([&] {
        for (int i = 0; i < items; ++i) insert(kinds[static_cast<size_t>(i) % kinds.size()], 1, 0);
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

    const auto soft = store.FindCurrency(me->Id(), db.softCurrency.id);
    const std::function<void()> floorCommit = [&] {
        store.RunTransaction([&] {
            soft->SetAmount(soft->Amount() == 1'000'000'000 ? 999'999'999 : 1'000'000'000);
            store.UpdateCurrency(*soft);
        });
    };
    std::vector<double> floors;
    // Each round times one floor commit, then (after the untimed `prepare`) the call.
    auto measureWrite = [&](const std::string& name, const std::function<void()>& prepare,
                            const std::function<void()>& run) {
        std::vector<double> samples, roundFloors;
        for (int round = 0; round < rounds; ++round) {
            roundFloors.push_back(Time(floorCommit));
            if (prepare) prepare();
            samples.push_back(Time(run));
        }
        floors.insert(floors.end(), roundFloors.begin(), roundFloors.end());
        figures.writes.push_back({name, Median(samples), Median(roundFloors)});
    };

    figures.itemList = Measure(rounds, {}, [&] {
        svc.GetItemList([&](auto result) { figures.itemsListed = static_cast<int>(result->list.size()); });
    });

    // The hero that levels up and wears things: a start hero, in the selected formation.
    std::string hero;
    for (const auto& item : player::PlayerItem::DataMap().Values()) {
        if (item->CharacterData() != nullptr && item->IsInTeamFormation(me->SelectedFormation())) hero = item->Id();
    }
    // Bag items hand out once each, so no call meets an item an earlier call used up.
    std::vector<std::shared_ptr<player::PlayerItem>> bag;
    for (const auto& item : player::PlayerItem::DataMap().Values()) {
        if (item->Id() != hero && item->CanSell()) bag.push_back(item);
    }
    size_t nextFromBag = 0;
    auto take = [&](auto accept) -> std::shared_ptr<player::PlayerItem> {
        while (nextFromBag < bag.size()) {
            auto item = bag[nextFromBag++];
            if (accept(*item)) return item;
        }
        return nullptr;
    };

    service::ItemAmounts materials;
    measureWrite("LevelUpItem (5 materials)",
                                              [&] {
                                                  materials = {};
                                                  for (int i = 0; i < 5; ++i) {
                                                      if (auto m = take([](auto&) { return true; })) {
                                                          materials.Set(m->Id(), 1);
                                                      }
                                                  }
                                              },
                                              [&] { svc.LevelUpItem(hero, materials, {}, {}); });

    if (const auto evolve = FindEvolveCase(db)) {
        std::string target;
        measureWrite("EvolveItem",
                                  [&] {
                                      materials = {};
                                      store.RunTransaction([&] {
                                          target = insert(evolve->dataId, 1, evolve->exp);
                                          for (const auto& [dataId, amount] : evolve->materials) {
                                              for (int i = 0; i < amount; ++i) materials.Set(insert(dataId, 1, 0), 1);
                                          }
                                      });
                                  },
                                  [&] { svc.EvolveItem(target, materials, {}, {}); });
    } else {
        figures.writes.push_back({"EvolveItem", -1, 0});
    }

    service::ItemAmounts sold;
    measureWrite("SellItems (3 items)",
                                       [&] {
                                           sold = {};
                                           for (int i = 0; i < 3; ++i) {
                                               if (auto item = take([](auto&) { return true; })) sold.Set(item->Id(), 1);
                                           }
                                       },
                                       [&] { svc.SellItems(sold, {}, {}); });

    // Two pieces for one place on the hero: each equip call swaps one for the other.
    auto wearable = [](const player::PlayerItem& item) {
        return item.EquipmentData() != nullptr && !item.EquipmentData()->equippablePositions.empty();
    };
    auto positionOf = [](const player::PlayerItem& item) { return item.EquipmentData()->equippablePositions.front(); };
    std::shared_ptr<player::PlayerItem> first, second;
    {
        std::map<std::string, std::shared_ptr<player::PlayerItem>> seen;
        for (size_t i = nextFromBag; i < bag.size() && !second; ++i) {
            if (!wearable(*bag[i])) continue;
            auto& other = seen[positionOf(*bag[i])];
            if (other) {
                first = other;
                second = bag[i];
            } else {
                other = bag[i];
            }
        }
        // The two leave the bag: nothing below sells or feeds them.
        std::erase_if(bag, [&](const auto& item) { return item == first || item == second; });
    }
    int worn = 0;
    measureWrite("EquipItem", {}, [&] {
            const auto& piece = ++worn % 2 ? first : second;
            svc.EquipItem(hero, piece->Id(), positionOf(*piece), {}, {});
        });
    measureWrite("UnEquipItem", [&] { svc.EquipItem(hero, first->Id(), positionOf(*first), {}, {}); },
                               [&] { svc.UnEquipItem(first->Id(), {}, {}); });

    int position = 0;
    measureWrite("SetFormation", {}, [&] {
            svc.SetFormation(hero, me->SelectedFormation(), position++ % 5, {}, {});
        });

    std::string box;
    for (const auto& [id, lootBox] : db.LootBoxes()) {
        if (lootBox->lootboxPacks.size() > 1) box = id;
    }
    measureWrite("OpenLootBox (10x)", {}, [&] { svc.OpenLootBox(box, 1, {}, {}); });
    rich();

    const std::string package = db.IapPackages().Keys().front();
    measureWrite("OpenIapPackage", {}, [&] { svc.OpenIapPackage_Android(package, "", "", {}, {}); });

    const std::string stage = db.Stages().Keys().front();
    auto refill = [] { engine::Device::AdvanceClock(int64_t{24} * 3600 * engine::kTicksPerSecond); };
    measureWrite("StartStage", refill, [&] { svc.StartStage(stage, {}, {}); });
    std::string session;
    measureWrite("FinishStage (win)",
                [&] {
                    refill();
                    svc.StartStage(stage, [&](auto result) { session = result->session; }, {});
                },
                [&] { svc.FinishStage(session, service::BaseGameService::BATTLE_RESULT_WIN, 0, {}, {}); });

    measureWrite("ReviveCharacters", {}, [&] { svc.ReviveCharacters({}, {}); });
    measureWrite("RewardVideo2", {}, [&] { svc.RewardVideo2({}, {}); });
    measureWrite("FinishRewardVideo", {}, [&] { svc.FinishRewardVideo(1, {}, {}); });

    int renamed = 0;
    const std::string namePrefix = "Bench " + engine::NewGuid().substr(0, 8) + " ";
    measureWrite("SetProfileName", {}, [&] { svc.SetProfileName(namePrefix + std::to_string(renamed++), {}, {}); });

    // Last, and back where it began: the formation decides who a win rewards.
    const std::string selected = me->SelectedFormation();
    std::vector<std::string> formations;
    for (const auto& [id, formation] : db.Formations()) formations.push_back(id);
    int pick = 0;
    measureWrite("SelectFormation", {}, [&] {
            svc.SelectFormation(formations[static_cast<size_t>(pick++) % formations.size()], {}, {});
        });
    svc.SelectFormation(selected, {}, {});
    figures.floor = Median(floors);
    return figures;
}

struct Backends {
    Figures sql;
    Figures doc;
};

// Without the flush, a commit still reaches the file (the OS keeps it) but not the disk itself:
// what is left is what the calls cost apart from the disk.
bool flushCommits = true;

// The two services run one after the other, each in its own scope and on its own file. The item
// count is part of the file name, so the sizes of a --scale run don't share a database.
Backends RunBoth(engine::World& world, const std::filesystem::path& directory, int items, int rounds) {
    Backends both;
    const std::string tag = std::to_string(items);
    {
        service::SqliteOptions options;
        // With flushing on, the option keeps its default, which the table's heading gives as
        // synchronous=FULL.
        if (!flushCommits) options.synchronous = service::SqliteSync::Normal;
        auto* sql = world.CreateObject("Sql")->AddComponent<service::SQLiteGameService>(
            (directory / ("bench-" + tag + ".sqlite3")).string(), options);
        both.sql = Run("SQLite", *sql, items, rounds);
        // Removed at once because this program never ticks the world, and so that this service is
        // gone before the next one is measured.
        world.DestroyImmediate(sql->Owner());
    }
    {
        engine::DocStoreOptions options;
        options.durable = flushCommits;
        auto* doc = world.CreateObject("Doc")->AddComponent<service::DocumentStoreGameService>(
            (directory / ("bench-" + tag + ".db")).string(), options);
        both.doc = Run("Document store", *doc, items, rounds);
        world.DestroyImmediate(doc->Owner());
    }
    return both;
}

std::string Ms(double ms) {
    char text[32];
    if (ms < 0) return "n/a";
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
}

// Blank when there is no time or no positive base, which also rules out a division by zero. 6 ms
// over a base of 4 ms gives "1.50x".
std::string Ratio(double ms, double base) {
    char text[32];
    if (ms < 0 || base <= 0) return "";
    std::snprintf(text, sizeof text, "%.2fx", ms / base);
    return text;
}

void PrintTable(int items, const Backends& both, const Figures* perStatement) {
    std::printf("A player holding %d items: median milliseconds per call (%s).\n", items,
                flushCommits ? "synchronous=FULL, durable commits"
                             : "--no-sync: synchronous=NORMAL, LMDB without fsync; the disk's flush left out");
    std::printf("%-26s %9s %9s %7s %9s %9s %7s %6s", "write call", "SQLite", "floor", "ratio",
                "docstore", "floor", "ratio", "goal");
    if (perStatement) std::printf(" %12s %8s", "SQL per-stmt", "speedup");
    std::printf("\n");
    for (size_t i = 0; i < both.sql.writes.size(); ++i) {
        const WriteFigure& sql = both.sql.writes[i];
        const WriteFigure& doc = both.doc.writes[i];
        std::printf("%-26s %9s %9s %7s %9s %9s %7s <=%.2fx", sql.name.c_str(), Ms(sql.ms).c_str(),
                    Ms(sql.floor).c_str(), Ratio(sql.ms, sql.floor).c_str(), Ms(doc.ms).c_str(),
                    Ms(doc.floor).c_str(), Ratio(doc.ms, doc.floor).c_str(),
                    GoalFor(sql.name).ratio);
        if (perStatement) {
            const double oldMs = perStatement->writes[i].ms;
            std::printf(" %12s %8s", Ms(oldMs).c_str(), Ratio(oldMs, sql.ms).c_str());
        }
        std::printf("\n");
    }
    std::printf("%-26s %9s %9s %7s %9s %9s %7s", "floor, over all rounds", "", Ms(both.sql.floor).c_str(), "", "",
                Ms(both.doc.floor).c_str(), "");
    if (perStatement) std::printf(" %12s", Ms(perStatement->floor).c_str());
    std::printf("\n");
    auto perItem = [](const Figures& f) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f us/item", f.itemsListed > 0 ? f.itemList * 1000 / f.itemsListed : 0);
        return std::string(text);
    };
    std::printf("%-26s %9s %9s %7s %9s\n", "GetItemList (read, all)", Ms(both.sql.itemList).c_str(), "", "",
                Ms(both.doc.itemList).c_str());
    std::printf("%-26s %19s %27s\n", "  per item listed", perItem(both.sql).c_str(), perItem(both.doc).c_str());
    std::printf("%-26s %9s %9s %7s %9s\n", "GuestLogin (new player)", Ms(both.sql.newGuest).c_str(),
                "", "", Ms(both.doc.newGuest).c_str());
    std::printf("%-26s %9s %9s %7s %9s\n", "ValidateLoginToken", Ms(both.sql.existingLogin).c_str(),
                "", "", Ms(both.doc.existingLogin).c_str());
    std::printf("%-26s %9s %9s %7s %9s   (Argon2id, slow on purpose)\n",
                "Register (chosen password)", Ms(both.sql.registration).c_str(), "", "",
                Ms(both.doc.registration).c_str());
    std::printf("\n");
}

// Growth of the time itself, and of its ratio to the floor of the same rounds (which takes out
// the disk's drift between the two runs).
void PrintFlatness(int fromItems, const Backends& from, int toItems, const Backends& to) {
    std::printf("How each write grows from %d to %d items.\n", fromItems, toItems);
    std::printf("%-26s %9s %9s %7s %7s %9s %9s %7s %7s %6s\n", "write call", "SQL from", "SQL to",
                "growth", "/floor", "doc from", "doc to", "growth", "/floor", "goal");
    auto ratioGrowth = [](const WriteFigure& a, const WriteFigure& b) {
        return a.ms < 0 || b.ms < 0 || a.floor <= 0 || b.floor <= 0 ? std::string()
                                                                    : Ratio(b.ms / b.floor, a.ms / a.floor);
    };
    for (size_t i = 0; i < from.sql.writes.size(); ++i) {
        const WriteFigure &a = from.sql.writes[i], &b = to.sql.writes[i];
        const WriteFigure &c = from.doc.writes[i], &d = to.doc.writes[i];
        std::printf("%-26s %9s %9s %7s %7s %9s %9s %7s %7s <=%.2fx\n", a.name.c_str(),
                    Ms(a.ms).c_str(), Ms(b.ms).c_str(), Ratio(b.ms, a.ms).c_str(),
                    ratioGrowth(a, b).c_str(), Ms(c.ms).c_str(), Ms(d.ms).c_str(),
                    Ratio(d.ms, c.ms).c_str(), ratioGrowth(c, d).c_str(), GoalFor(a.name).growth);
    }
    std::printf("%-26s %9s %9s %7s %7s %9s %9s %7s\n", "floor", Ms(from.sql.floor).c_str(), Ms(to.sql.floor).c_str(),
                Ratio(to.sql.floor, from.sql.floor).c_str(), "", Ms(from.doc.floor).c_str(), Ms(to.doc.floor).c_str(),
                Ratio(to.doc.floor, from.doc.floor).c_str());
}

// A whole `vantorra battle` on a fresh data directory (the guest is made) beside one on the same
// directory again (the stored token logs in), as a player's first and later starts are. Each run
// has its own scratch place: data directory, HOME and XDG_DATA_HOME.
void PrintBattleStarts(const std::filesystem::path& directory, int rounds) {
    std::error_code code;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", code);
    const std::string program = (self.parent_path().parent_path() / "src/cli/vantorra").string();
    const data::GameDatabase& db = *data::GameDatabase::Current();
    if (!std::filesystem::exists(program) || db.Stages().Keys().empty()) {
        std::printf("vantorra battle: not built beside the benchmarks, not timed\n");
        return;
    }
    std::string stage = db.Stages().Keys().front();
    auto run = [&](const std::filesystem::path& place) {
        std::filesystem::create_directories(place / "home");
        std::filesystem::create_directories(place / "xdg");
        std::string dataDir = (place / "data").string();
        std::vector<std::string> words = {program,  "--data-dir", dataDir,
                                          "battle", "--stage",    stage};
        std::vector<std::string> env = {"HOME=" + (place / "home").string(),
                                        "XDG_DATA_HOME=" + (place / "xdg").string()};
        std::vector<char*> argv, envp;
        for (auto& word : words) argv.push_back(word.data());
        for (auto& entry : env) envp.push_back(entry.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        bool ok = false;
        const double ms = Time([&] {
            pid_t pid = 0;
            if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) !=
                0)
                return;
            int status = 0;
            waitpid(pid, &status, 0);
            ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        });
        posix_spawn_file_actions_destroy(&actions);
        return ok ? ms : -1.0;
    };
    std::vector<double> fresh, again;
    for (int round = 0; round < rounds; ++round) {
        const auto place = directory / ("battle-" + std::to_string(round));
        fresh.push_back(run(place));
        again.push_back(run(place));
        std::filesystem::remove_all(place);
        if (fresh.back() < 0 || again.back() < 0) {
            std::printf("vantorra battle --stage %s failed, not timed\n", stage.c_str());
            return;
        }
    }
    std::printf(
        "vantorra battle --stage %s, median of %d: fresh data directory %s ms, existing player %s "
        "ms: "
        "%s (goal <=2.00x)\n",
        stage.c_str(), rounds, Ms(Median(fresh)).c_str(), Ms(Median(again)).c_str(),
        Ratio(Median(fresh), Median(again)).c_str());
}

int Usage() {
    std::fprintf(stderr, "usage: service_bench [--items N | --scale] [--no-sync]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int items = 500;
    bool scale = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0) {
            scale = true;
        } else if (std::strcmp(argv[i], "--no-sync") == 0) {
            flushCommits = false;
        } else if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value < 300 || value > 1'000'000) {
                std::fprintf(stderr, "--items takes a count from 300 to 1000000\n");
                return 2;
            }
            items = static_cast<int>(value);
        } else {
            return Usage();
        }
    }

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

    if (scale) {
        const int sizes[] = {1'000, 10'000, 50'000};
        std::vector<Backends> runs;
        for (const int size : sizes) {
            runs.push_back(RunBoth(world, directory, size, kRounds));
            PrintTable(size, runs.back(), nullptr);
        }
        PrintFlatness(sizes[0], runs.front(), sizes[2], runs.back());
    } else {
        const Backends both = RunBoth(world, directory, items, kRounds);
        std::optional<Figures> perStatement;
        if (items <= 1'000 && flushCommits) {
            service::SqliteOptions oldWay;
            oldWay.reopenPerStatement = true;
            auto* sql = world.CreateObject("Old")->AddComponent<service::SQLiteGameService>(
                (directory / "old.sqlite3").string(), oldWay);
            perStatement = Run("SQLite, a connection per statement", *sql, items, 3);
            world.DestroyImmediate(sql->Owner());
        }
        PrintTable(items, both, perStatement ? &*perStatement : nullptr);
    }
    PrintBattleStarts(directory, 7);
    data::GameDatabase::SetCurrent(nullptr);
    engine::Settings::Close();
    std::filesystem::remove_all(directory);
    return 0;
}
