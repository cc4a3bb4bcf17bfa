// The battle scene's screen layout: one canvas with the top bar, the action menu, the stats views
// and combat texts over the characters, the friend request offered after a win, and the win, lose
// and pause screens, wired to the manager.
// Tests and scripts reach the parts by path from "BattleCanvas".
#pragma once

#include "engine/Math.h"
#include "engine/Prefab.h"

namespace vantorra::engine {
class World;
}

namespace vantorra::battle {
class GamePlayManager;
}

namespace vantorra::battle::screens {

inline constexpr const char* kBattleCanvasName = "BattleCanvas";
// Skill buttons of the action menu; a character with fewer skills leaves the rest hidden.
inline constexpr int kSkillButtons = 4;
// Buff marks on a stats view; further buffs are not shown.
inline constexpr int kBuffViews = 3;
// The band under the top bar kept for the turn-order strip, in canvas units at the reference
// size; the battlefield's figures and stats views stay below it.
inline constexpr float kTurnOrderStripHeight = 64;

// What the battlefield leaves free, in canvas units, on a canvas `canvasWidth` units wide: the
// top bar and the turn-order strip above, the action menu below (one row of cards on a wide
// screen, more on a narrow one), and the size of a stats view, which stands over the back row's
// heads and under the front row's feet.
struct BattleFieldRoom {
    float top = 0, bottom = 0;
    engine::Vector2 stats;
};
BattleFieldRoom FieldRoom(float canvasWidth);

// Builds the canvas and sets the manager's screen references, containers and templates.
void BuildBattleScreens(engine::World& world, GamePlayManager& manager);
// Puts the English of the screens' fixed texts (titles, buttons, switches) into the language
// table where it lacks them, so that a language can translate them by key like any other text.
void AddBattleScreenTexts();

engine::Prefab CharacterStatsPrefab();
// kind: "Damage", "Critical", "Block", "Heal", "Poison" or "Miss".
engine::Prefab CombatTextPrefab(const char* kind);

}  // namespace vantorra::battle::screens
