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
// A simulation without anyone watching (`vantorra battle`, the battle bench) leaves the screens
// out: the top bar, menus, stats views and combat texts cost more than the battle itself.
enum class BattleViews { Shown, Left };

void RegisterBattleScene(engine::World& world, BattleViews views = BattleViews::Shown);
void BuildBattleScene(engine::World& world, BattleViews views = BattleViews::Shown);
// A template for every model, damage template, effect and scenery piece the database names.
void RegisterBattleTemplates(engine::World& world, const data::GameDatabase& database);

}  // namespace vantorra::scenes
