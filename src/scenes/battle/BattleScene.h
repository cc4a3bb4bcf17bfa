// The battle scene: two formations of five slots (and the party's helper slot), the map centre,
// the camera, the scenery row, the combat text container and the battle manager; and the battle
// templates (a model per hero of the content, projectiles, effects, scenery pieces).
#pragma once

#include <string>

namespace vantorra::data {
class GameDatabase;
}
namespace vantorra::engine {
class GameObject;
class World;
}  // namespace vantorra::engine
namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::scenes {

// Registers the scene under battle::BattleHost::kBattleSceneName; building it also registers the
// templates for the database current at that time.
// A simulation without anyone watching (`vantorra battle`, the battle bench) leaves every view
// out: no screens (top bar, menus, stats views, combat texts), no looks and no character sounds.
// The rules do not notice: they only raise events, which nobody but the log then hears.
enum class BattleViews { Shown, Left };

void RegisterBattleScene(engine::World& world, BattleViews views = BattleViews::Shown);
void BuildBattleScene(engine::World& world, BattleViews views = BattleViews::Shown);
// A template for every model, damage template, effect and scenery piece the database names.
// It also offers the screens the heroes' figures (MakeCharacterFigure, in the screens' slot).
// Left out, the templates carry no looks and no sounds (headless runs create no view at all).
void RegisterBattleTemplates(engine::World& world, const data::GameDatabase& database,
                             BattleViews views = BattleViews::Shown);
// The hero's battle character from the model template of `container`'s world, named `name`, with
// a copy of the item; nullptr when that world has no template for the hero's model.
engine::GameObject* MakeCharacterFigure(engine::GameObject* container,
                                        const player::PlayerItem& item, const std::string& name);

}  // namespace vantorra::scenes
