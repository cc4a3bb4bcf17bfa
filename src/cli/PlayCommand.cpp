// `vantorra play`: starts the game in a window, or headless for tests and screenshots; --scene
// runs the widget gallery instead:
//   vantorra play                                   the game (in a window; needs a display)
//   vantorra play --headless --script run.txt --screenshot out.png --backend docstore
//   vantorra play --headless --scene gallery --frames 2 --screenshot out.png --size 720x1280
//   vantorra play --maker --watch                   a content maker's run (MakerMode.h), the
//                                                   pack reloaded on every save (ContentWatcher.h)
//   vantorra play --record last.json                every battle kept as a replay (the last one
//                                                   always in the data directory too)
//   vantorra play --replay last.json [--headless]   a kept battle shown again, on a scratch store
// The settings and the database files live in the data directory (the global --data-dir).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "battle/BaseGamePlayManager.h"
#include "battle/BattleEvents.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/ContentWatcher.h"
#include "cli/MakerMode.h"
#include "cli/PathList.h"
#include "cli/ScratchPlace.h"
#include "cli/balance/Replay.h"
#include "cli/balance/SimSession.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/FileUtil.h"
#include "engine/Random.h"
#include "engine/StopSignal.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Screen.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/ScriptDriver.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/WindowApp.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/ReplayControls.h"
#include "scenes/gallery/GalleryScene.h"

namespace vantorra::cli {

namespace {
struct PlayOptions {
    bool headless = false;
    int frames = 1;
    std::string script;
    std::string screenshot;
    std::string size = "1280x720";
    std::string scene;
    std::string backend;
    std::string content;
    // The content maker's tools.
    bool maker = false;
    bool watch = false;
    bool listPaths = false;
    bool dataDirectoryGiven = false;
    std::string language;
    // The same seed and script give the same battles and the same loot (and so the same pictures).
    std::optional<uint32_t> seed;
    std::string events;
    std::string record;
    std::string replay;
};

// --seed: the service's draws (loot boxes, drops) start from it, and every battle of the run
// plays from it, as `vantorra battle --seed` does. The picture-only draws (which sound, which
// scenery piece) follow too, so a screenshot comes out the same byte for byte.
void SeedTheRun(const PlayOptions& options) {
    if (!options.seed) return;
    engine::Random::Seed(*options.seed);
    engine::Random::Presentation().Seed(*options.seed);
    battle::BaseGamePlayManager::SetRunSeed(*options.seed);
}

// --events FILE (or - for stdout): one JSON line per battle event of every battle of the run,
// as `vantorra battle --events` writes them. Listens for as long as it lives.
class PlayEventLog {
public:
    bool Open(const std::string& path, std::string& error) {
        if (path.empty()) return true;
        std::ostream* out = &std::cout;
        if (path != "-") {
            file_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
            if (!*file_) {
                error = "cannot write the event log " + path;
                return false;
            }
            out = file_.get();
        }
        log_ = std::make_unique<battle::BattleEventLog>(*out);
        battle::BattleEvents::Add(log_.get());
        return true;
    }
    ~PlayEventLog() {
        if (log_) battle::BattleEvents::Remove(log_.get());
    }

private:
    std::unique_ptr<std::ofstream> file_;
    std::unique_ptr<battle::BattleEventLog> log_;
};

// Every battle of the run, from its start to its first end, kept as a replay: always as the data
// directory's last battle, and under --record FILE too. A file that cannot be written is reported
// and the game goes on.
std::unique_ptr<balance::ReplayRecorder> RecordBattles(const std::string& backend,
                                                       const std::string& recordPath) {
    const balance::Backend store =
        backend == "docstore" ? balance::Backend::DocStore : balance::Backend::Sqlite;
    return std::make_unique<balance::ReplayRecorder>(
        store, [recordPath](const balance::Replay& replay) {
            const std::string text = balance::ReplayText(replay);
            const std::filesystem::path last =
                engine::Device::DataDirectory() / balance::kLastBattleReplay;
            for (const std::filesystem::path& path : {last, std::filesystem::path(recordPath)}) {
                if (path.empty()) continue;
                try {
                    if (path.has_parent_path()) engine::EnsureDirectory(path.parent_path());
                    engine::WriteFileAtomically(path, text);
                } catch (const std::exception& error) {
                    std::cerr << "The battle's replay was not kept: " << error.what() << "\n";
                }
            }
        });
}

// The game needs its content and its backend before the first scene; both are checked here so
// that a bad pack or flag ends with a message instead of a half-started game. Answers 0, or the
// exit code: a flag's value is a usage error, a pack that does not load a failure.
int PrepareGame(const PlayOptions& options, scenes::GameOptions& game) {
    std::string error;
    game.backend = scenes::ChooseBackend(options.backend, error);
    if (game.backend.empty()) {
        std::cerr << error << "\n";
        return kExitUsage;
    }
    const auto directory = ContentDirectoryOrDefault(options.content, "");
    data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
    if (!content.Ok()) {
        std::cerr << "The content pack " << directory.string() << " cannot be loaded:\n";
        for (const auto& message : content.errors) std::cerr << "  " << message.ToString() << "\n";
        return kExitFailed;
    }
    if (!content.warnings.empty())
        std::cerr << ContentWarningsLine(content.warnings.size()) << "\n";
    std::vector<std::string> languages;
    for (const app::Language& language : content.database->languages) {
        languages.push_back(language.languageKey);
    }
    if (!CheckLanguageOption(languages, options.language, error)) {
        std::cerr << error << "\n";
        return kExitUsage;
    }
    game.language = options.language;
    game.database = std::move(content.database);
    if (options.maker) OpenEveryStage(*game.database);
    return kExitOk;
}

// The maker's mode keeps its progress apart from a player's unless told where to keep it.
void UseMakerDataDirectory(const PlayOptions& options) {
    // A directory the user named wins even in maker's mode, so a maker can return to a chosen set
    // of progress.
    if (!options.maker || options.dataDirectoryGiven) return;
    engine::Device::SetDataDirectory(MakerDataDirectory(engine::Device::DefaultDataDirectory()));
}

// The banner and the pack watcher, once the game's first scene is up.
void AddMakerTools(const PlayOptions& options, engine::World& world) {
    if (options.maker) AddMakerBanner(world);
    if (!options.watch) return;
    const auto directory = ContentDirectoryOrDefault(options.content, "");
    std::function<void(data::GameDatabase&)> prepare;
    // A reload reads the pack from disk, where the stages are as the content has them, so the
    // loader is given the same opening step as PrepareGame. Without --maker the function stays
    // empty.
    if (options.maker) prepare = [](data::GameDatabase& database) { OpenEveryStage(database); };
    ContentWatcher::Add(world, directory, PackLoader(directory, std::move(prepare)));
    std::cerr << "Watching " << directory.string() << " for saves\n";
}

// How the user started the game, so that a suggested command works as printed from where they
// are: scripts/play names itself in VANTORRA_LAUNCHER, else the program's own path (the binary is
// seldom on the PATH).
std::string CommandAsTyped() {
    if (const char* launcher = std::getenv("VANTORRA_LAUNCHER"); launcher && *launcher)
        return launcher;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::string("vantorra") : self.string()) + " play";
}

// Counts the replayed battle's event lines as they come, for the check at its end.
class ReplayWatch final : public battle::BattleObserver {
public:
    explicit ReplayWatch(const balance::Replay& replay) : replay_(replay) {
        battle::BattleEvents::Add(&log_);
    }
    ~ReplayWatch() override { battle::BattleEvents::Remove(&log_); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool Done() const { return log_.Lines() >= replay_.events.size(); }

private:
    const balance::Replay& replay_;
    std::ostringstream out_;
    battle::BattleEventLog log_{out_};
};

// `play --replay FILE`: the battle again with its screens, on a scratch store seeded with the
// recorded team, the choices fed to the party's turns, with pause and x1/x2/x4. Headless without
// a script it plays to the battle's end and says whether every recorded event came again.
int ShowReplay(const PlayOptions& options, int width, int height) {
    const auto directory = ContentDirectoryOrDefault(options.content, "");
    data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
    if (!content.Ok()) {
        std::cerr << "The content pack " << directory.string() << " cannot be loaded:\n";
        for (const auto& message : content.errors) std::cerr << "  " << message.ToString() << "\n";
        return kExitFailed;
    }
    const data::GameDatabase& database = *content.database;
    balance::Replay replay;
    std::string error;
    if (!balance::ReadReplayFile(options.replay, database, replay, error)) {
        std::cerr << "play --replay: " << error << "\n";
        return kExitFailed;
    }
    // The replay's guest, its settings and its store live here, never in the player's folder.
    const std::unique_ptr<ScratchPlace> place = ScratchPlace::Make("vantorra-replay", error);
    if (place == nullptr) {
        std::cerr << "play --replay: " << error << "\n";
        return kExitFailed;
    }
    std::vector<std::string> available;
    for (const app::Language& language : database.languages)
        available.push_back(language.languageKey);
    std::string chosen = scenes::ChooseLanguage(options.language, available, error);
    if (chosen.empty()) {
        std::cerr << error << "\n";
        return kExitUsage;
    }
    PlayEventLog events;
    if (!events.Open(options.events, error)) {
        std::cerr << error << "\n";
        return kExitFailed;
    }
    app::LanguageManager languages;
    scenes::StartLanguages(languages, &database, chosen);
    data::GameDatabase::SetCurrent(&database);
    engine::Random::Presentation().Seed(replay.seed);
    int code = kExitOk;
    {
        balance::SimSession session(replay.backend, place->Path() / "replay.store",
                                    balance::SimulationStartTicks(), scenes::BattleViews::Shown);
        if (!session.NewGuest("replay", error)) {
            std::cerr << "play --replay: no player on the scratch store: " << error << "\n";
            data::GameDatabase::SetCurrent(nullptr);
            return kExitFailed;
        }
        balance::ApplyReplayTeam(session, replay);
        balance::ReplayChoices choices(replay.choices);
        ReplayWatch watch(replay);
        using Manager = battle::BaseGamePlayManager;
        Manager::SetRunSeed(replay.seed);
        Manager::SetForcedAutoPlay(replay.autoPlay);
        engine::World& world = session.World();
        engine::Screen::SetSize(width, height);
        engine::EventSystem::Ensure(world);
        scenes::AddReplayControls(world);
        Manager::StartStage(*database.Stages().Find(replay.stage), balance::ReplayHelper(replay));
        if (!options.headless) {
            engine::Device::SetHasGraphicsDevice(true);
            frontend::WindowOptions window;
            window.width = width;
            window.height = height;
            window.script = options.script;
            window.title = "Vantorra replay: " + replay.stage;
            code = frontend::WindowApp::Run(world, window, std::cerr);
        } else {
            frontend::HeadlessRunner runner(world, width, height);
            runner.Driver().Frames(options.frames);
            if (!options.script.empty()) {
                frontend::ScriptDriver script(runner.Driver(), [&runner](const std::string& path) {
                    return runner.Screenshot(path);
                });
                code = script.RunFile(options.script, std::cerr);
            } else {
                for (int frame = 0; frame < frontend::kMaxWaitFrames && !watch.Done(); ++frame)
                    runner.Driver().Frames(1);
            }
            if (code == kExitOk && !options.screenshot.empty()) {
                if (const std::string failed = runner.Screenshot(options.screenshot);
                    !failed.empty()) {
                    std::cerr << "Screenshot " << options.screenshot << " failed: " << failed
                              << "\n";
                    code = kExitFailed;
                }
            }
        }
        if (code == kExitOk && watch.Done()) {
            const balance::ReplayCheck check = balance::CompareEvents(replay.events, watch.Lines());
            if (check.matches) {
                std::cout << replay.stage << " seed " << replay.seed << ": replayed, "
                          << check.message << "\n";
            } else {
                std::cerr << replay.stage << " seed " << replay.seed << ": " << check.message
                          << ":\n  recorded: " << check.recorded
                          << "\n  replayed: " << check.replayed << "\n";
                code = kExitFailed;
            }
        }
        Manager::SetForcedAutoPlay(std::nullopt);
        Manager::SetPlaybackSpeed(1);
    }
    data::GameDatabase::SetCurrent(nullptr);
    return code;
}

int Play(const PlayOptions& options) {
    int width = 0, height = 0;
    if (!ParseWindowSize(options.size, width, height)) {
        std::cerr
            << "--size must be WIDTHxHEIGHT between 16 and 8192 pixels, such as 1280x720 (got \""
            << options.size << "\")\n";
        return 2;
    }
    if (options.frames < 0 || options.frames > frontend::kMaxWaitFrames) {
        std::cerr << "--frames must be 0 to " << frontend::kMaxWaitFrames << " (got "
                  << options.frames << ")\n";
        return 2;
    }
    const bool gallery = !options.scene.empty();
    if (gallery && options.scene != scenes::kGalleryScene) {
        std::cerr << "There is no scene \"" << options.scene
                  << "\"; --scene runs: " << scenes::kGalleryScene << "\n";
        return 2;
    }
    if (gallery && (options.maker || options.watch || options.listPaths)) {
        std::cerr << "--maker, --watch and --list-paths play the game, not the gallery\n";
        return 2;
    }
    if (!options.replay.empty()) {
        if (gallery || options.maker || options.watch || options.listPaths ||
            !options.record.empty() || options.seed || !options.backend.empty()) {
            std::cerr << "--replay shows a kept battle with its own seed and store; --scene, "
                         "--maker, --watch, --list-paths, --record, --seed and --backend play "
                         "the game\n";
            return kExitUsage;
        }
        if (!options.headless && !options.screenshot.empty()) {
            std::cerr << "--screenshot takes the picture of a --headless run: add --headless\n";
            return kExitUsage;
        }
        if (!options.headless) {
            std::string why;
            if (!frontend::WindowApp::DisplayAvailable(why)) {
                std::cerr << "Cannot open a window: " << why << ".\nWithout a window:\n  "
                          << CommandAsTyped() << " --headless --replay " << options.replay << "\n";
                return kExitFailed;
            }
        }
        return ShowReplay(options, width, height);
    }
    if (options.listPaths) {
        scenes::GameOptions game;
        if (const int code = PrepareGame(options, game); code != kExitOk) return code;
        return ListPaths(std::move(game), std::cout, std::cerr);
    }
    // A window run draws to the screen, not to a file: asking it for a picture is refused rather
    // than ignored.
    if (!options.headless && !options.screenshot.empty()) {
        std::cerr << "--screenshot takes the picture of a --headless run: add --headless\n";
        return kExitUsage;
    }
    if (!options.headless) {
        std::string why;
        if (!frontend::WindowApp::DisplayAvailable(why)) {
            const std::string command = CommandAsTyped();
            std::cerr
                << "Cannot open a window: " << why
                << ".\nFor a window, run from a desktop session, or under a virtual display:\n"
                   "  xvfb-run -a "
                << command << (gallery ? " --scene gallery" : "")
                << "   (Debian's xvfb package)\nWithout a window, with a picture of the "
                   "first screen written where you are:\n  "
                << command << " --headless " << (gallery ? "--scene gallery " : "")
                << "--screenshot out.png\n";
            return 1;
        }
    }

    UseMakerDataDirectory(options);
    if (options.maker) {
        std::cerr << "Maker's mode: data in " << engine::Device::DataDirectory().string() << "\n";
    }

    PlayEventLog events;
    if (std::string error; !events.Open(options.events, error)) {
        std::cerr << error << "\n";
        return kExitFailed;
    }
    SeedTheRun(options);

    std::unique_ptr<balance::ReplayRecorder> recorder;
    engine::World world;
    std::string sceneName = scenes::kGalleryScene;
    // A save that cannot be opened is shown in the game's error dialog, and the run still ends
    // as a failure with the reason.
    auto saveFailure = std::make_shared<std::string>();
    const auto endOverSave = [&saveFailure](int code) {
        if (saveFailure->empty()) return code;
        std::cerr << *saveFailure << "\n";
        return code != 0 ? code : 1;
    };
    if (gallery) {
        scenes::RegisterGalleryScene(world);
    } else {
        scenes::GameOptions game;
        if (const int code = PrepareGame(options, game); code != kExitOk) return code;
        game.onServiceFailure = [saveFailure](const std::string& why) { *saveFailure = why; };
        recorder = RecordBattles(game.backend, options.record);
        scenes::RegisterGameScenes(world, std::move(game));
        scenes::RegisterBattleScene(world);
        sceneName = scenes::kFirstScene;
    }
    engine::Screen::SetSize(width, height);

    if (!options.headless) {
        engine::Device::SetHasGraphicsDevice(true);
        // Sound in the window; a machine without an audio device plays silently.
        std::string audioError;
        if (auto output = frontend::SdlAudioOutput::Open(audioError)) {
            world.System<engine::AudioSystem>().SetOutput(std::move(output));
        } else {
            std::cerr << "No sound: " << audioError << "\n";
        }
        engine::EventSystem::Ensure(world);
        world.LoadScene(sceneName);
        if (!gallery) AddMakerTools(options, world);
        frontend::WindowOptions window;
        window.width = width;
        window.height = height;
        window.script = options.script;
        if (options.maker) window.prepareScript = AddMakerCommands;
        window.keepGoing = options.watch;
        return endOverSave(frontend::WindowApp::Run(world, window, std::cerr));
    }

    frontend::HeadlessRunner runner(world, width, height);
    engine::EventSystem::Ensure(world);
    world.LoadScene(sceneName);
    if (!gallery) AddMakerTools(options, world);
    runner.Driver().Frames(options.frames);
    if (!options.script.empty()) {
        frontend::ScriptDriver script(runner.Driver(), [&runner](const std::string& path) {
            return runner.Screenshot(path);
        });
        if (options.maker) AddMakerCommands(script);
        script.SetKeepGoing(options.watch);
        if (const int code = script.RunFile(options.script, std::cerr); code != 0)
            return endOverSave(code);
    }
    // A stopped run's last frame is not the one asked for; main says why it ended.
    if (!options.screenshot.empty() && !engine::StopRequested()) {
        if (const std::string error = runner.Screenshot(options.screenshot); !error.empty()) {
            std::cerr << "Screenshot " << options.screenshot << " failed: " << error << "\n";
            return endOverSave(1);
        }
    }
    return endOverSave(0);
}
}  // namespace

Command AddPlayCommand(CLI::App& app) {
    Command command;
    command.app = app.add_subcommand("play", "Start the game");
    auto options = std::make_shared<PlayOptions>();
    command.app->add_flag("--headless", options->headless,
                          "Run without a window (frames on a virtual clock)");
    command.app
        ->add_option("--frames", options->frames, "Frames to run before the script and screenshot")
        ->type_name("N");
    command.app
        ->add_option("--script", options->script, "UI script to run (see frontend/ScriptDriver.h)")
        ->type_name("FILE");
    command.app->add_option("--screenshot", options->screenshot, "Save the last frame as a PNG")
        ->type_name("FILE.png");
    command.app->add_option("--size", options->size, "Screen size, such as 1280x720 or 720x1280")
        ->type_name("WxH");
    command.app->add_option("--scene", options->scene, "Run a scene instead of the game (gallery)")
        ->type_name("NAME");
    command.app
        ->add_option("--backend", options->backend,
                     "Service backend, sqlite or docstore (remembered for the next start)")
        ->type_name("NAME");
    command.app->add_option("--language", options->language,
                            "Language key to play in, such as ENG, DEU or JPN (for this run)");
    command.app->add_option("--content", options->content, "Content pack directory")
        ->type_name("DIR");
    command.app->add_flag("--maker", options->maker,
                          "Maker's mode: every stage open, grant and advance-clock script "
                          "commands, its own data directory unless --data-dir is given");
    command.app->add_flag("--watch", options->watch,
                          "Reload the content pack when one of its files is saved");
    command.app->add_flag("--list-paths", options->listPaths,
                          "Print every object path a script can reach, with its scene");
    command.app
        ->add_option("--seed", options->seed,
                     "Play every battle and draw the loot from this seed, so a script plays the "
                     "same way each run")
        ->type_name("N");
    command.app
        ->add_option("--events", options->events,
                     "Write one JSON line per battle event here (- for stdout)")
        ->type_name("FILE");
    command.app
        ->add_option("--record", options->record,
                     "Keep every battle as a replay file here (the last battle is always kept "
                     "in the data directory as last-battle.replay.json)")
        ->type_name("FILE");
    command.app
        ->add_option("--replay", options->replay,
                     "Show a kept battle again (pause and x1/x2/x4), on a scratch store")
        ->type_name("FILE");
    CLI::App* root = &app;
    command.run = [options, root] {
        options->dataDirectoryGiven = root->get_option("--data-dir")->count() > 0;
        return Play(*options);
    };
    return command;
}

// "WxH", each side 16..8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x720" gives position 4, so the width is read from "1280" and
    // the height from "720". The outputs may be written even when the result is false.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops at the first character that is not part of the number, so "12ax720" reads 12
        // with 2 of 3 characters used and is refused. The same check on the height turns away
        // "1280x720px".
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        // stoi throws when there are no digits, as in "x720", and when the number does not fit an
        // int; both simply count as a bad size.
        return false;
    }
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

// No language given passes without asking ChooseLanguage and leaves `error` alone. Otherwise an
// empty answer means refusal, with the reason in `error`.
bool CheckLanguageOption(const std::vector<std::string>& packLanguages, const std::string& given,
                         std::string& error) {
    return given.empty() || !scenes::ChooseLanguage(given, packLanguages, error).empty();
}

}  // namespace vantorra::cli
