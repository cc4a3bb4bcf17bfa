// `vantorra play`: starts the game in a window, or headless for tests and screenshots; --scene
// runs the widget gallery instead:
//   vantorra play                                   the game (in a window; needs a display)
//   vantorra play --headless --script run.txt --screenshot out.png --backend docstore
//   vantorra play --headless --scene gallery --frames 2 --screenshot out.png --size 720x1280
// The settings and the database files live in the data directory (the global --data-dir).
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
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
    std::string language;
};

bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

// The game needs its content and its backend before the first scene; both are checked here so
// that a bad pack or flag ends with a message instead of a half-started game.
bool PrepareGame(const PlayOptions& options, scenes::GameOptions& game) {
    std::string error;
    game.backend = scenes::ChooseBackend(options.backend, error);
    if (game.backend.empty()) {
        std::cerr << error << "\n";
        return false;
    }
    const auto directory = ContentDirectoryOrDefault(options.content, "");
    data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
    if (!content.Ok()) {
        std::cerr << "The content pack " << directory.string() << " cannot be loaded:\n";
        for (const auto& message : content.errors) std::cerr << "  " << message.ToString() << "\n";
        return false;
    }
    std::vector<std::string> languages;
    for (const app::Language& language : content.database->languages) {
        languages.push_back(language.languageKey);
    }
    if (!options.language.empty() &&
        scenes::ChooseLanguage(options.language, languages, error).empty()) {
        std::cerr << error << "\n";
        return false;
    }
    game.language = options.language;
    game.database = std::move(content.database);
    return true;
}

int Play(const PlayOptions& options) {
    int width = 0, height = 0;
    if (!ParseSize(options.size, width, height)) {
        std::cerr
            << "--size must be WIDTHxHEIGHT between 16 and 8192 pixels, such as 1280x720 (got \""
            << options.size << "\")\n";
        return 2;
    }
    if (options.frames < 0) {
        std::cerr << "--frames must be 0 or more\n";
        return 2;
    }
    const bool gallery = !options.scene.empty();
    if (gallery && options.scene != scenes::kGalleryScene) {
        std::cerr << "There is no scene \"" << options.scene
                  << "\"; --scene runs: " << scenes::kGalleryScene << "\n";
        return 2;
    }
    if (!options.headless) {
        std::string why;
        if (!frontend::WindowApp::DisplayAvailable(why)) {
            std::cerr << "Cannot open a window: " << why
                      << ".\nRun without a window with --headless, for example:\n  vantorra play "
                         "--headless "
                      << (gallery ? "--scene gallery " : "") << "--screenshot out.png\n";
            return 1;
        }
    }

    engine::World world;
    std::string sceneName = scenes::kGalleryScene;
    if (gallery) {
        scenes::RegisterGalleryScene(world);
    } else {
        scenes::GameOptions game;
        if (!PrepareGame(options, game)) return 1;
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
        frontend::WindowOptions window;
        window.width = width;
        window.height = height;
        window.script = options.script;
        return frontend::WindowApp::Run(world, window, std::cerr);
    }

    frontend::HeadlessRunner runner(world, width, height);
    engine::EventSystem::Ensure(world);
    world.LoadScene(sceneName);
    runner.Driver().Frames(options.frames);
    if (!options.script.empty()) {
        frontend::ScriptDriver script(runner.Driver(), [&runner](const std::string& path) {
            return runner.Screenshot(path);
        });
        if (const int code = script.RunFile(options.script, std::cerr); code != 0) return code;
    }
    if (!options.screenshot.empty()) {
        if (const std::string error = runner.Screenshot(options.screenshot); !error.empty()) {
            std::cerr << "Screenshot " << options.screenshot << " failed: " << error << "\n";
            return 1;
        }
    }
    return 0;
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
    command.run = [options] { return Play(*options); };
    return command;
}

}  // namespace vantorra::cli
