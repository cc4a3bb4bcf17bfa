// `vantorra battle --stage ID [--seed N] [--runs N] [--events FILE] [--backend sqlite|docstore]
// [--db PATH] [--content DIR] [--recover-stamina] [--keep-progress]`:
// plays a stage headless on auto play for the device's player (a guest made on the spot when the
// database has none), through the real service calls, and prints how it went. Every run starts
// from the player's state as stored: it plays on a scratch copy of the player's records, so runs
// neither feed each other experience nor touch the database. --keep-progress plays on the database
// itself, each run going on from the last.
// `vantorra battle --replay FILE` plays a recorded battle again instead, on a scratch store of its
// own with the recorded team, and checks that it gives the recorded events.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <filesystem>

#include "app/routing/ServiceResultRouting.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/ScratchPlace.h"
#include "cli/balance/PlayerSnapshot.h"
#include "cli/balance/Replay.h"
#include "cli/balance/SimSession.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/StopSignal.h"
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
    bool keepProgress = false;
    std::string content;
    std::string executable;
    std::string replay;
    bool backendGiven = false;
};

using Routing = app::ServiceResultRouting;

// The stored login when it is still good, else the device's guest (made on its first login).
bool LogIn(service::BaseGameService& service, const std::string& deviceId, std::string& error) {
    std::shared_ptr<player::Player> current;
    service.ValidateLoginToken(
        false, [&](auto result) { current = result->player; }, [](const std::string&) {});
    if (current == nullptr) {
        service.GuestLogin(
            deviceId, [&](auto result) { current = result->player; },
            [&](const std::string& e) { error = e; });
    }
    if (current == nullptr) return false;
    player::Player::SetCurrentPlayer(current);
    service.SetPrefsLogin(current->Id(), current->LoginToken());
    service.GetItemList();
    service.GetFormationList();
    service.GetStaminaList();
    service.GetCurrencyList();
    return true;
}

// The replay's battle again, headless, on a scratch store seeded with its team; nothing of the
// player's is read or written. 0 when every recorded event comes again, 1 naming the first that
// does not (or why it could not be played).
int PlayReplay(const BattleOptions& options, const data::GameDatabase& database) {
    balance::Replay replay;
    std::string error;
    if (!balance::ReadReplayFile(options.replay, database, replay, error)) {
        std::fprintf(stderr, "battle --replay: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<ScratchPlace> place = ScratchPlace::Make("vantorra-replay", error);
    if (place == nullptr) {
        std::fprintf(stderr, "battle --replay: %s\n", error.c_str());
        return 1;
    }
    engine::Log::SetMinimumLevel(GivenLogLevel().value_or(engine::LogLevel::Warning));
    data::GameDatabase::SetCurrent(&database);
    const balance::ReplayCheck check = balance::RunReplay(replay, place->Path());
    battle::BaseGamePlayManager::ResetRun();
    data::GameDatabase::SetCurrent(nullptr);
    if (check.matches) {
        std::printf("%s seed %u: replayed, %s\n", replay.stage.c_str(), replay.seed,
                    check.message.c_str());
        return 0;
    }
    if (check.index < 0) {
        std::fprintf(stderr, "battle --replay: %s\n", check.message.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s seed %u: %s:\n  recorded: %s\n  replayed: %s\n", replay.stage.c_str(),
                 replay.seed, check.message.c_str(), check.recorded.c_str(),
                 check.replayed.c_str());
    return 1;
}

int Run(const BattleOptions& options) {
    if (!options.replay.empty() && options.backendGiven) {
        std::fprintf(stderr,
                     "battle: --replay plays on the store it was recorded with; drop "
                     "--backend\n");
        return 2;
    }
    if (options.stage.empty() && options.replay.empty()) {
        std::fprintf(stderr, "battle: --stage is required (or --replay FILE)\n");
        return 2;
    }
    const auto loaded = data::loader::LoadContentPack(
        ContentDirectoryOrDefault(options.content, options.executable));
    if (!loaded.Ok()) {
        for (const auto& message : loaded.errors)
            std::fprintf(stderr, "error: %s\n", message.ToString().c_str());
        std::fprintf(stderr, "the content pack does not load\n");
        return 1;
    }
    if (!loaded.warnings.empty()) {
        std::fprintf(stderr, "%s\n", ContentWarningsLine(loaded.warnings.size()).c_str());
    }
    const data::GameDatabase& database = *loaded.database;
    if (!options.replay.empty()) return PlayReplay(options, database);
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
    // "--events -" makes the events the output: the battle's own lines step aside to stderr.
    const bool eventsOnStdout = options.events == "-";
    FILE* const summary = eventsOnStdout ? stderr : stdout;
    std::unique_ptr<std::ofstream> eventsFile;
    std::unique_ptr<battle::BattleEventLog> eventLog;
    if (eventsOnStdout) {
        eventLog = std::make_unique<battle::BattleEventLog>(std::cout);
    } else if (!options.events.empty()) {
        eventsFile = std::make_unique<std::ofstream>(options.events, std::ios::trunc);
        if (!*eventsFile) {
            std::fprintf(stderr, "cannot write the event log %s\n", options.events.c_str());
            return 1;
        }
        eventLog = std::make_unique<battle::BattleEventLog>(*eventsFile);
    }

    // The player's database and device are read where they are; the settings the battle writes
    // (the login it made, auto play) go to a scratch copy of the player's, so a tool never
    // switches the player's own auto play on or replaces their stored login.
    const bool docStore = options.backend == "docstore";
    const std::filesystem::path playerData = engine::Device::DataDirectory();
    const std::string dbPath =
        options.db.empty() ? (playerData / (docStore ? "QelmarDb.db" : "QelmarDb.sqlite3")).string()
                           : options.db;
    const std::string deviceId = engine::Device::UniqueIdentifier();
    std::string placeError;
    const std::unique_ptr<ScratchPlace> place =
        ScratchPlace::Make("vantorra-battle", placeError, playerData / "settings.json");
    if (place == nullptr) {
        std::fprintf(stderr, "battle: %s\n", placeError.c_str());
        return 1;
    }

    // The battle's own chatter (missing screens, service lines) goes to stderr as warnings only,
    // unless --log-level asks for more or less.
    engine::Log::SetMinimumLevel(GivenLogLevel().value_or(engine::LogLevel::Warning));
    data::GameDatabase::SetCurrent(&database);
    player::ClearAllPlayerData();
    int code = 0;
    {
        engine::World world;
        service::RulesGameService* service = nullptr;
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
        service->SetResultRouter(&Routing::Router());
        std::string loginError;
        if (!LogIn(*service, deviceId, loginError)) {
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
            const auto report = [&](int run, uint32_t seed, const balance::BattleOutcome& result) {
                if (!result.error.empty() || (!result.won && !result.played)) {
                    std::fprintf(stderr, "battle %d (seed %u): %s\n", run + 1, seed,
                                 result.error.c_str());
                    code = 1;
                    return false;
                }
                ++played;
                wins += result.won ? 1 : 0;
                outOfTurns += result.outOfTurns ? 1 : 0;
                turns += result.turns;
                rating += result.rating;
                if (options.runs == 1) {
                    std::fprintf(
                        summary, "%s: %s in %d turns, rating %d, %d dead, %.1f game seconds\n",
                        options.stage.c_str(),
                        result.won          ? "won"
                        : result.outOfTurns ? "lost (out of turns)"
                                            : "lost",
                        result.turns, result.rating, result.deadCharacters, result.gameSeconds);
                }
                return true;
            };
            if (options.keepProgress) {
                for (int i = 0; i < options.runs && !engine::StopRequested(); ++i) {
                    scenes::HeadlessBattleOptions run;
                    run.seed = options.seed + static_cast<uint32_t>(i);
                    const scenes::HeadlessBattleResult result =
                        scenes::RunHeadlessBattle(world, **found, run);
                    balance::BattleOutcome outcome;
                    outcome.played = result.started;
                    outcome.won = result.won;
                    outcome.turns = result.turns;
                    outcome.rating = result.rating;
                    outcome.deadCharacters = result.deadCharacters;
                    outcome.gameSeconds = result.gameSeconds;
                    outcome.outOfTurns = result.outOfTurns;
                    if (!result.finished)
                        outcome.error = result.error + (lastError.empty() ? "" : ": " + lastError);
                    if (!report(i, run.seed, outcome)) break;
                }
            } else {
                // Each run on a scratch copy of the player, on a clock of its own that starts at
                // the real now: recovering stamina moves only that clock, and nothing of it is
                // stored where the player or another process would meet it.
                const balance::PlayerSnapshot snapshot = balance::PlayerSnapshot::Read(
                    service->Store(), player::Player::CurrentPlayerId());
                const balance::Backend backend =
                    docStore ? balance::Backend::DocStore : balance::Backend::Sqlite;
                const std::filesystem::path& scratch = place->Path();
                const int64_t start = engine::Device::NowTicks();
                for (int i = 0; code == 0 && i < options.runs && !engine::StopRequested(); ++i) {
                    const uint32_t seed = options.seed + static_cast<uint32_t>(i);
                    balance::BattleOutcome outcome;
                    try {
                        const std::filesystem::path copy = scratch / ("run-" + std::to_string(i));
                        balance::SimSession session(backend, copy, start);
                        session.SetRecoverStamina(options.recoverStamina);
                        snapshot.Write(session.Service().Store());
                        session.ReloadTables();
                        outcome = session.Play(**found, seed);
                    } catch (const std::exception& error) {
                        outcome.error = std::string("the scratch copy failed: ") + error.what();
                    }
                    if (!report(i, seed, outcome)) break;
                }
                // The copies' service was the current one; the player's own is again.
                service::BaseGameService::SetCurrent(service);
            }
            if (options.runs > 1 && played > 0) {
                std::fprintf(
                    summary,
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
    return code;
}

}  // namespace

Command AddBattleCommand(CLI::App& app, const std::string& executable) {
    auto options = std::make_shared<BattleOptions>();
    options->executable = executable;
    Command command;
    command.app =
        app.add_subcommand("battle", "Play a stage headless on auto play and print how it went");
    CLI::Option* stage = command.app->add_option("--stage", options->stage, "The stage id");
    command.app
        ->add_option("--replay", options->replay,
                     "Play a recorded battle again (a replay file) and check its events")
        ->type_name("FILE")
        ->excludes(stage);
    command.app->add_option("--seed", options->seed, "The first battle's seed (default 1)");
    command.app->add_option("--runs", options->runs,
                            "Battles to play, with consecutive seeds (default 1)");
    command.app
        ->add_option("--events", options->events, "Write one JSON line per battle event here")
        ->type_name("FILE");
    command.app->add_flag("--recover-stamina", options->recoverStamina,
                          "When stamina runs out, move the run's own clock on until it has "
                          "recovered (the player's database keeps the real times)");
    command.app
        ->add_flag("--keep-progress", options->keepProgress,
                   "Play on the database itself, each run going on from where the last "
                   "left the player (stamina included)")
        ->excludes("--recover-stamina");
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
    // A replay brings its own stage, seed, team and store: the options that would choose them
    // are refused beside it rather than ignored.
    for (const char* other :
         {"--seed", "--runs", "--events", "--db", "--recover-stamina", "--keep-progress"})
        command.app->get_option("--replay")->excludes(other);
    CLI::App* battle = command.app;
    command.run = [options, battle] {
        options->backendGiven = battle->get_option("--backend")->count() > 0;
        return Run(*options);
    };
    return command;
}

}  // namespace vantorra::cli
