// The battle's templates as this scene lays them out: a character model (body, capsule trigger,
// mover, effect points, animator with the five parameters and the "_Action" slot), projectiles,
// effects, scenery pieces and the plain combat texts.
#pragma once

#include <memory>
#include <string>

#include "engine/Prefab.h"

namespace vantorra::engine {
class AnimatorController;
}

namespace vantorra::scenes {

// One controller shared by every model: Idle, Move, Attack (by "ActionState"), Action (the
// "_Action" clip, by "DoAction"), Hurt and Dead.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController();
// Whether characters and projectiles carry what only a watcher needs: the figure drawn for them
// and the sounds they make. A simulation that nobody sees or hears leaves them out; the rules
// never read them, so the battle goes the same.
enum class FieldLooks { Shown, Left };
engine::Prefab CharacterModelPrefab(const std::string& modelId,
                                    FieldLooks looks = FieldLooks::Shown);
engine::Prefab ProjectilePrefab(const std::string& damageId, FieldLooks looks = FieldLooks::Shown);
engine::Prefab EffectPrefab(const std::string& effectId);
engine::Prefab SceneryPrefab(const std::string& pieceId);

}  // namespace vantorra::scenes
