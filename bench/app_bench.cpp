// Game start benchmark, headless: from the start of the program (content pack read, service
// opened, first scene built) to the login scene's first frame; and for a returning player, from
// the tap on the start prompt (stored token login, the nine lists) to the manage scene's first
// frame. Goal: under 300 ms each. The first is measured in-process and as a whole `vantorra play`
// process. The real login cost applies: a token login hashes no password.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "data/loader/ContentDirectory.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/OffscreenTarget.h"
#include "player/PlayerTables.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"

namespace {

using namespace vantorra;

std::filesystem::path ContentDirectory() {
    std::error_code code;
    return data::loader::DefaultContentDirectory(
        std::filesystem::read_symlink("/proc/self/exe", code));
}

// One start of the program in `directory`, up to the login scene's first frame.
struct GameRun {
    engine::World world;
    frontend::HeadlessRunner runner{world, 1280, 720};

    explicit GameRun(const std::filesystem::path& directory, const std::string& language = {}) {
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
        engine::Settings::Open(directory / "settings.json");
        scenes::GameOptions options;
        options.database = data::loader::LoadContentPack(ContentDirectory()).database;
        options.language = language;
        scenes::RegisterGameScenes(world, options);
        world.LoadScene(scenes::kFirstScene);
        runner.Driver().Frames(1);
    }
    bool At(const char* scene) const { return world.ActiveSceneName() == scene; }
    void FramesUntil(const char* scene) {
        for (int i = 0; i < 10 && !At(scene); ++i) runner.Driver().Frames(1);
    }
};

std::filesystem::path FreshDirectory(const char* name) {
    auto directory = std::filesystem::temp_directory_path() /
                     (std::string("vantorra-app-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    engine::Device::SetDataDirectory(directory);
    return directory;
}

void BM_StartToLoginSceneFirstFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const auto directory = FreshDirectory("start");
    for (auto _ : state) {
        GameRun run(directory);
        if (!run.At(scenes::kLoginScene)) state.SkipWithError("the login scene did not start");
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_StartToLoginSceneFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same start in Japanese: the table switched at start (goal: within 1.5x the English start).
void BM_StartToLoginSceneFirstFrameInJapanese(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const auto directory = FreshDirectory("start-jpn");
    for (auto _ : state) {
        GameRun run(directory, "JPN");
        if (!run.At(scenes::kLoginScene)) state.SkipWithError("the login scene did not start");
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_StartToLoginSceneFirstFrameInJapanese)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both starts with the first frame drawn as well, font atlas and all (goal under 150 ms): the
// Japanese glyphs come from a second font, so this is where a Japanese start could cost more than
// an English one. The window's memory is measured by bench/window_memory.sh.
void BM_StartToLoginSceneFirstFrameDrawn(benchmark::State& state, const char* language) {
    engine::ScopedLogCapture quiet;
    const auto directory = FreshDirectory("start-drawn");
    for (auto _ : state) {
        GameRun run(directory, language);
        frontend::OffscreenTarget target(1280, 720);
        if (!target.Valid()) {
            state.SkipWithError(target.Error().c_str());
            break;
        }
        target.Render(run.world);
        if (!run.At(scenes::kLoginScene)) state.SkipWithError("the login scene did not start");
    }
    state.SetLabel("start to the first frame drawn (goal < 150 ms)");
    std::filesystem::remove_all(directory);
}
// A tap on the language picker's Japanese button while the English screens are up: the switch,
// the font atlas rebuilt with the Japanese glyphs and uploaded, and the next frame drawn (goal
// under 50 ms). Switching back to English between runs is not timed.
void BM_SwitchToJapaneseToTheNextFrameDrawn(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const auto directory = FreshDirectory("switch");
    GameRun run(directory, "ENG");
    frontend::OffscreenTarget target(1280, 720);
    if (!target.Valid()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    target.Render(run.world);
    for (auto _ : state) {
        if (!scenes::SwitchLanguage("JPN")) {
            state.SkipWithError("the pack has no Japanese");
            break;
        }
        run.runner.Driver().Frames(1);
        target.Render(run.world);
        state.PauseTiming();
        scenes::SwitchLanguage("ENG");
        run.runner.Driver().Frames(1);
        target.Render(run.world);
        state.ResumeTiming();
    }
    state.SetLabel("switch to Japanese to the next frame drawn (goal < 50 ms)");
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_SwitchToJapaneseToTheNextFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_StartToLoginSceneFirstFrameDrawn, English, "ENG")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartToLoginSceneFirstFrameDrawn, Japanese, "JPN")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TapToStartToManageSceneForAReturningPlayer(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const auto directory = FreshDirectory("returning");
    {
        // The player's first start: a guest with a name, so later starts go straight through.
        GameRun first(directory);
        first.runner.Driver().Click("Canvas/ClickStart");
        first.runner.Driver().Click("Canvas/LoginDialog/Guest");
        first.runner.Driver().Type("Overlay/InputDialog/Card/Input", "Bench");
        first.runner.Driver().Click("Overlay/InputDialog/Card/Buttons/Ok");
        first.FramesUntil(scenes::kManageScene);
        if (!first.At(scenes::kManageScene)) state.SkipWithError("the first start did not finish");
    }
    std::optional<GameRun> run;
    for (auto _ : state) {
        state.PauseTiming();
        run.reset();
        run.emplace(directory);
        state.ResumeTiming();
        run->runner.Driver().Click("Canvas/ClickStart");
        run->FramesUntil(scenes::kManageScene);
        if (!run->At(scenes::kManageScene)) state.SkipWithError("the token login did not finish");
    }
    run.reset();
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_TapToStartToManageSceneForAReturningPlayer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same start as a player runs it, as a whole process: exec, dynamic linking, the content
// pack, the service and the login scene's first frame (`vantorra play --headless --frames 1`),
// in English and in Japanese (goal: within 1.5x the English start).
void BM_ProcessStartToLoginSceneFirstFrame(benchmark::State& state, const char* language) {
    std::error_code code;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", code);
    const std::string program = (self.parent_path().parent_path() / "src/cli/vantorra").string();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("vantorra is not built beside the benchmarks");
        return;
    }
    const auto directory = FreshDirectory("process");
    const std::string dataDir = directory.string();
    std::vector<std::string> words = {program, "play",       "--headless", "--frames",  "1",
                                      "--data-dir", dataDir, "--language", language};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start vantorra");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vantorra play failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(directory);
}
BENCHMARK_CAPTURE(BM_ProcessStartToLoginSceneFirstFrame, English, "ENG")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessStartToLoginSceneFirstFrame, Japanese, "JPN")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
