// Walking the scenes for their object paths.
#include "cli/PathList.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/GameInstance.h"
#include "battle/BattleHost.h"
#include "cli/ScratchPlace.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Screen.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/ScriptDriver.h"
#include "player/PlayerTables.h"

namespace vantorra::cli {

namespace {
// Plays a new guest through the login, manage and battle scenes without a window and prints the
// paths of the objects found at each stop. ListPaths prepares a scratch directory and a world,
// then runs the steps in order, printing the scene after each. A step's script starts where the
// one before it ended, so their order matters.
void Walk(const engine::GameObject& object, const std::string& scene, std::ostream& out) {
    if (object.IsDestroyed()) return;
    out << scene << "\t" << object.Path() << (object.ActiveInHierarchy() ? "" : "\t(hidden)")
        << "\n";
    for (const engine::GameObject* child : object.Children()) Walk(*child, scene, out);
}

void PrintScene(const engine::World& world, std::ostream& out) {
    for (const auto& root : world.Roots()) Walk(*root, world.ActiveSceneName(), out);
}

// Each step ends in the scene named after it.
struct Step {
    const char* scene;
    const char* script;
};
constexpr Step kSteps[] = {
    {scenes::kLoginScene, "wait 2\n"},
    {scenes::kManageScene,
     "click Canvas/ClickStart\nwait 1\nclick Canvas/LoginDialog/Guest\nwait 1\n"
     "type Overlay/InputDialog/Card/Input Paths\nclick Overlay/InputDialog/Card/Buttons/Ok\n"
     "wait 3\n"},
    {battle::BattleHost::kBattleSceneName,
     "click Canvas/Nav/Stages\nwait 2\nclick-nth Canvas/Body/Stages/Stages/Chapter1 0\nwait 2\n"
     "click Canvas/Body/Preparation/Helpers/Start\nwait 3\n"},
};
}  // namespace

int ListPaths(scenes::GameOptions game, std::ostream& out, std::ostream& errors) {
    std::string error;
    const std::unique_ptr<ScratchPlace> place = ScratchPlace::Make("vantorra-list-paths", error);
    if (place == nullptr) {
        errors << error << "\n";
        return 1;
    }
    // Must be set before `game` is moved into RegisterGameScenes.
    game.dataDirectory = place->Path();
    int code = 0;
    {
        // Declared before the world, so it is destroyed after it and also captures what the
        // teardown logs.
        engine::ScopedLogCapture quiet;
        engine::World world;
        scenes::RegisterGameScenes(world, std::move(game));
        frontend::HeadlessRunner runner(world, 1280, 720);
        engine::Screen::SetSize(1280, 720);
        world.LoadScene(scenes::kFirstScene);
        frontend::ScriptDriver script(runner.Driver(), {});
        for (const Step& step : kSteps) {
            std::istringstream in(step.script);
            std::ostringstream failure;
            // A script can run without an error and still end in another scene, so both are
            // tested. Later steps build on this one, hence the break.
            if (script.Run(in, step.scene, failure) != 0 || world.ActiveSceneName() != step.scene) {
                errors << "The way to " << step.scene << " failed:\n" << failure.str();
                code = 1;
                break;
            }
            PrintScene(world, out);
        }
    }
    // Done after the block above has destroyed the world, so no scene object is left when the
    // process-wide state goes.
    app::GameInstance::ResetProcessState();
    player::ClearAllPlayerData();
    return code;
}

}  // namespace vantorra::cli
