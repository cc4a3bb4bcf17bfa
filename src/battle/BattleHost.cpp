// The game instance's part in the battle, with the headless stand-ins.
#include "battle/BattleHost.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::battle {

// Routes the battle's requests to the game instance through four replaceable handlers, each held
// in a function-local static that starts empty and is returned by reference, so assigning to the
// result installs it for the whole process. Each action asks its handler first and returns after
// calling it; the fallback runs only when none is set. Loading the battle scene is the one action
// whose fallback does the work itself, while the others just log.
std::function<void(const std::string&, BattleHost::ErrorAction)>& BattleHost::ShowErrorHandler() {
    static std::function<void(const std::string&, ErrorAction)> handler;
    return handler;
}

std::function<void()>& BattleHost::LoadBattleSceneHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& BattleHost::GoToManageSceneHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& BattleHost::LoadManageSceneHandler() {
    static std::function<void()> handler;
    return handler;
}

void BattleHost::ShowError(const std::string& error, ErrorAction action) {
    // An empty std::function tests false, and calling one would throw std::bad_function_call,
    // hence the test before the call.
    if (auto& handler = ShowErrorHandler()) {
        handler(error, std::move(action));
        return;
    }
    // Without the error dialog there is nobody to dismiss it, so the follow-up does not run.
    engine::Log::Error("Battle: service error " + error + " (`Error Dialog` has not been set)");
}

void BattleHost::LoadBattleScene() {
    if (auto& handler = LoadBattleSceneHandler()) {
        handler();
        return;
    }
    // The order matters: the short circuit asks for the current world only once one is known to
    // exist. A missing world and an unregistered scene end in the same warning, with nothing
    // loaded.
    if (!engine::World::HasCurrent() || !engine::World::Current().HasScene(kBattleSceneName)) {
        engine::Log::Warning(std::string("Battle: no scene named ") + kBattleSceneName +
                             " to load");
        return;
    }
    engine::World::Current().LoadScene(kBattleSceneName);
}

void BattleHost::GoToManageScene() {
    if (auto& handler = GoToManageSceneHandler()) {
        handler();
        return;
    }
    engine::Log::Info("Battle: `Game Instance` has not been set; staying in the battle scene");
}

void BattleHost::LoadManageScene() {
    if (auto& handler = LoadManageSceneHandler()) {
        handler();
        return;
    }
    engine::Log::Warning("`GameInstance` has not been set: staying in the battle scene");
}

}  // namespace vantorra::battle
