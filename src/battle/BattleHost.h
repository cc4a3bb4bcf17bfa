// What the battle needs of the game instance: showing a service error with its follow-up,
// loading the battle scene, going back to the manage scene with fresh player data (giving up)
// or as it is (the win screen's way home). The game instance fills these in; until it does, the
// battle logs what it skipped and goes on (a headless run has no dialogs and no manage scene).
#pragma once

#include <functional>
#include <string>

namespace vantorra::battle {

struct BattleHost {
    using ErrorAction = std::function<void()>;
    // The error dialog; `action` runs when it is dismissed (may be empty).
    static std::function<void(const std::string& error, ErrorAction action)>& ShowErrorHandler();
    // Loads the battle scene, also when it is the current one.
    static std::function<void()>& LoadBattleSceneHandler();
    // Reloads all player data, then enters the manage scene.
    static std::function<void()>& GoToManageSceneHandler();
    // Loads the manage scene with the player data as the win has already routed it.
    static std::function<void()>& LoadManageSceneHandler();

    static void ShowError(const std::string& error, ErrorAction action = {});
    static void LoadBattleScene();
    static void GoToManageScene();
    static void LoadManageScene();
    // The name the battle scene is registered under.
    static constexpr const char* kBattleSceneName = "BattleScene";
};

}  // namespace vantorra::battle
