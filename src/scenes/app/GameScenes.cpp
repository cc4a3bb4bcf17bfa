// Registering the game's scenes.
#include "scenes/app/GameScenes.h"

#include "engine/World.h"
#include "scenes/battle/BattleScene.h"

namespace vantorra::scenes {

void RegisterGameScenes(engine::World& world, GameOptions options) {
    world.RegisterScene(kFirstScene, [options](engine::World& w) { BuildFirstScene(w, options); });
    world.RegisterScene(kLoginScene, [](engine::World& w) { BuildLoginScene(w); });
    world.RegisterScene(kManageScene, [](engine::World& w) { BuildManageScene(w); });
    // The stages of the manage scene start battles, so the game always has its battle scene.
    RegisterBattleScene(world);
}

}  // namespace vantorra::scenes
