// `vantorra battle --stage ID [--seed N] [--runs N] [--events FILE] [--backend sqlite|docstore]
// [--db PATH] [--content DIR]`:
// plays a stage headless on auto play for the device's player (a guest made on the spot when the
// database has none), through the real service calls, and prints how it went.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/routing/ServiceResultRouting.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerStamina.h"
#include "player/PlayerTables.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/HeadlessBattle.h"
#include "service/docstore/DocumentStoreGameService.h"
#include "service/sqlstore/SQLiteGameService.h"

namespace vantorra::cli {

namespace {

struct BattleOptions {
    std::string stage;
    uint32_t seed = 1;
    int runs = 1;
    std::string events;
    std::string db;
    std::string backend = "sqlite";
    bool recoverStamina = false;
    std::string content;
    std::string executable;
};

using Routing = app::ServiceResultRouting;

// The stored login when it is still good, else the device's guest (made on its first login).
bool LogIn(service::BaseGameService& service, std::string& error) {
    std::shared_ptr<player::Player> current;
    service.ValidateLoginToken(
        false, [&](auto result) { current = result->player; }, [](const std::string&) {});
    if (current == nullptr) {
        service.GuestLogin(
            engine::Device::UniqueIdentifier(), [&](auto result) { current = result->player; },
            [&](const std::string& e) { error = e; });
    }
    if (current == nullptr) return false;
    player::Player::SetCurrentPlayer(current);
    service.SetPrefsLogin(current->Id(), current->LoginToken());
    service.GetItemList([](auto r) { Routing::OnGameServiceItemListResult(*r); });
    service.GetFormationList([](auto r) { Routing::OnGameServiceFormationListResult(*r); });
    service.GetStaminaList([](auto r) { Routing::OnGameServiceStaminaListResult(*r); });
    service.GetCurrencyList([](auto r) { Routing::OnGameServiceCurrencyListResult(*r); });
    return true;
}

int Run(const BattleOptions& options) {
    const auto loaded = data::loader::LoadContentPack(
        ContentDirectoryOrDefault(options.content, options.executable));
    if (!loaded.Ok()) {
        for (const auto& message : loaded.errors)
            std::fprintf(stderr, "error: %s\n", message.ToString().c_str());
        std::fprintf(stderr, "the content pack does not load\n");
        return 1;
    }
    const data::GameDatabase& database = *loaded.database;
    const data::BaseStage* const* found = database.Stages().Find(options.stage);
    if (found == nullptr || *found == nullptr) {
        std::string known;
        for (const auto& [id, stage] : database.Stages()) known += (known.empty() ? "" : ", ") + id;
        std::fprintf(stderr, "no stage \"%s\" in the content pack; stages: %s\n",
                     options.stage.c_str(), known.c_str());
        return 2;
    }
    if (options.runs < 1) {
        std::fprintf(stderr, "--runs must be at least 1\n");
        return 2;
    }
    std::unique_ptr<std::ofstream> eventsFile;
    std::unique_ptr<battle::BattleEventLog> eventLog;
    if (!options.events.empty()) {
        eventsFile = std::make_unique<std::ofstream>(options.events, std::ios::trunc);
        if (!*eventsFile) {
            std::fprintf(stderr, "cannot write the event log %s\n", options.events.c_str());
            return 1;
        }
        eventLog = std::make_unique<battle::BattleEventLog>(*eventsFile);
    }

    // The battle's own chatter (missing screens, service lines) goes to stderr as warnings only.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    data::GameDatabase::SetCurrent(&database);
    player::ClearAllPlayerData();
    int code = 0;
    {
        engine::World world;
        const bool docStore = options.backend == "docstore";
        const std::string dbPath = options.db.empty()
                                       ? (engine::Device::DataDirectory() /
                                          (docStore ? "QelmarDb.db" : "QelmarDb.sqlite3"))
                                             .string()
                                       : options.db;
        service::BaseGameService* service = nullptr;
        engine::GameObject* serviceObject = world.CreateObject("GameService");
        try {
            if (docStore) {
                service = serviceObject->AddComponent<service::DocumentStoreGameService>(dbPath);
            } else {
                service = serviceObject->AddComponent<service::SQLiteGameService>(dbPath);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "cannot open the database %s: %s\n", dbPath.c_str(), error.what());
            data::GameDatabase::SetCurrent(nullptr);
            return 1;
        }
        world.DontDestroyOnLoad(serviceObject);
        service::BaseGameService::SetCurrent(service);
        std::string loginError;
        if (!LogIn(*service, loginError)) {
            std::fprintf(stderr, "no player to play with: %s\n", loginError.c_str());
            code = 1;
        } else {
            scenes::RegisterBattleScene(world, scenes::BattleViews::Left);
            // No dialogs here: the last refusal goes into the message of a battle that fails.
            std::string lastError;
            battle::BattleHost::ShowErrorHandler() = [&lastError](const std::string& error, auto) {
                lastError = error;
            };
            if (eventLog) battle::BattleEvents::Add(eventLog.get());
            int wins = 0, outOfTurns = 0, turns = 0, rating = 0, played = 0;
            for (int i = 0; i < options.runs; ++i) {
                scenes::HeadlessBattleOptions run;
                run.seed = options.seed + static_cast<uint32_t>(i);
                scenes::HeadlessBattleResult result =
                    scenes::RunHeadlessBattle(world, **found, run);
                if (!result.started && options.recoverStamina) {
                    // Out of stamina: the run's clock moves on until enough has recovered.
                    const data::Stamina& stamina = database.stageStamina;
                    const int64_t unit = stamina.recoverUnit == data::StaminaUnit::Minutes ? 60 : 1;
                    engine::Device::AdvanceClock(static_cast<int64_t>((*found)->requireStamina) *
                                                 std::max(stamina.recoverDuration, 1) * unit *
                                                 engine::kTicksPerSecond);
                    // The service counts recovered stamina when the player logs in.
                    service->ValidateLoginToken(false, {}, {});
                    result = scenes::RunHeadlessBattle(world, **found, run);
                }
                if (!result.finished) {
                    std::fprintf(stderr, "battle %d (seed %u): %s%s%s\n", i + 1, run.seed,
                                 result.error.c_str(), lastError.empty() ? "" : ": ",
                                 lastError.c_str());
                    code = 1;
                    break;
                }
                ++played;
                wins += result.won ? 1 : 0;
                outOfTurns += result.outOfTurns ? 1 : 0;
                turns += result.turns;
                rating += result.rating;
                if (options.runs == 1) {
                    std::printf("%s: %s in %d turns, rating %d, %d dead, %.1f game seconds\n",
                                options.stage.c_str(),
                                result.won          ? "won"
                                : result.outOfTurns ? "lost (out of turns)"
                                                    : "lost",
                                result.turns,
                                result.rating, result.deadCharacters, result.gameSeconds);
                }
            }
            if (options.runs > 1 && played > 0) {
                std::printf(
                    "%s: %d battles (seeds %u..%u): win rate %.1f%%, average %.1f turns, average "
                    "rating %.2f, %d out of turns\n",
                    options.stage.c_str(), played, options.seed,
                    options.seed + static_cast<uint32_t>(played - 1), 100.0 * wins / played,
                    static_cast<double>(turns) / played, static_cast<double>(rating) / played,
                    outOfTurns);
            }
            if (eventLog) battle::BattleEvents::Remove(eventLog.get());
            battle::BattleHost::ShowErrorHandler() = {};
        }
        service::BaseGameService::SetCurrent(nullptr);
    }
    battle::BaseGamePlayManager::ResetRun();
    player::ClearAllPlayerData();
    data::GameDatabase::SetCurrent(nullptr);
    engine::Settings::Save();
    return code;
}

}  // namespace

Command AddBattleCommand(CLI::App& app, const std::string& executable) {
    auto options = std::make_shared<BattleOptions>();
    options->executable = executable;
    Command command;
    command.app =
        app.add_subcommand("battle", "Play a stage headless on auto play and print how it went");
    command.app->add_option("--stage", options->stage, "The stage id")->required();
    command.app->add_option("--seed", options->seed, "The first battle's seed (default 1)");
    command.app->add_option("--runs", options->runs,
                            "Battles to play, with consecutive seeds (default 1)");
    command.app
        ->add_option("--events", options->events, "Write one JSON line per battle event here")
        ->type_name("FILE");
    command.app->add_flag("--recover-stamina", options->recoverStamina,
                          "When stamina runs out, move the run's clock on until it has recovered "
                          "(stores times ahead of the real clock: use a throwaway --db)");
    command.app->add_option("--backend", options->backend, "Where progress is stored")
        ->check(CLI::IsMember({"sqlite", "docstore"}))
        ->default_val("sqlite");
    command.app
        ->add_option("--db", options->db,
                     "The database file (default: QelmarDb.sqlite3, or QelmarDb.db for docstore, "
                     "in the data "
                     "directory)")
        ->type_name("PATH");
    command.app
        ->add_option("--content", options->content, "The content pack (default: the shipped one)")
        ->type_name("DIR");
    command.run = [options] { return Run(*options); };
    return command;
}

}  // namespace vantorra::cli
