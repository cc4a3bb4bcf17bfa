// The battle scene: two formations of five slots (and the party's helper slot), the map centre,
// the camera, the scenery row, the combat text container and the battle manager; and the battle
// templates (a model per hero of the content, projectiles, effects, scenery pieces).
#pragma once

namespace vantorra::data {
class GameDatabase;
}
namespace vantorra::engine {
class World;
}

namespace vantorra::scenes {

// Registers the scene under battle::BattleHost::kBattleSceneName; building it also registers the
// templates for the database current at that time.
void RegisterBattleScene(engine::World& world);
void BuildBattleScene(engine::World& world);
// A template for every model, damage template, effect and scenery piece the database names.
void RegisterBattleTemplates(engine::World& world, const data::GameDatabase& database);

}  // namespace vantorra::scenes
