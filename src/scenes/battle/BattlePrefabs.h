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
// `drawn` false leaves out what is only seen or heard (the looks, the character's sounds, the
// projectile's trail): a battle nobody watches plays the same rules without them.
engine::Prefab CharacterModelPrefab(const std::string& modelId, bool drawn = true);
engine::Prefab ProjectilePrefab(const std::string& damageId, bool drawn = true);
engine::Prefab EffectPrefab(const std::string& effectId, bool drawn = true);
engine::Prefab SceneryPrefab(const std::string& pieceId, bool drawn = true);

}  // namespace vantorra::scenes
