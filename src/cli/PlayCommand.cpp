// `vantorra play`: starts the game. Until the game's own scenes exist, it runs a named scene
// (--scene) in a window, or headless for tests and screenshots:
//   vantorra play --headless --scene gallery --frames 2 --screenshot out.png --size 720x1280
//   vantorra play --headless --scene gallery --script checks.txt
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/Commands.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Screen.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/ScriptDriver.h"
#include "frontend/WindowApp.h"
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

void RegisterScenes(engine::World& world) {
    scenes::RegisterGalleryScene(world);
}

int Play(const PlayOptions& options) {
    if (!options.headless && options.scene.empty()) {
        std::puts(
            "Vantorra: the game is not built yet. Run scripts/test to see what is, or look at "
            "the widget gallery: vantorra play --scene gallery (add --headless without a "
            "display).");
        return 0;
    }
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
    const std::string sceneName = options.scene.empty() ? scenes::kGalleryScene : options.scene;

    engine::World world;
    RegisterScenes(world);
    if (!world.HasScene(sceneName)) {
        std::cerr << "There is no scene \"" << sceneName
                  << "\"; the scenes are: " << scenes::kGalleryScene << "\n";
        return 2;
    }
    engine::Screen::SetSize(width, height);

    if (!options.headless) {
        std::string why;
        if (!frontend::WindowApp::DisplayAvailable(why)) {
            std::cerr << "Cannot open a window: " << why
                      << ".\nRun without a window with --headless, for example:\n  vantorra play "
                         "--headless --scene "
                      << sceneName << " --screenshot out.png\n";
            return 1;
        }
        engine::Device::SetHasGraphicsDevice(true);
        engine::EventSystem::Ensure(world);
        world.LoadScene(sceneName);
        frontend::WindowOptions window;
        window.width = width;
        window.height = height;
        window.script = options.script;
        return frontend::WindowApp::Run(world, window, std::cerr);
    }

    frontend::HeadlessRunner runner(world, width, height);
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
    command.app->add_option("--scene", options->scene, "Scene to run (gallery)")->type_name("NAME");
    command.run = [options] { return Play(*options); };
    return command;
}

}  // namespace vantorra::cli
