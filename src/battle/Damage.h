// Damage: a projectile an attack launches; it flies to its target (or appears on it) and the
// attacker strikes when it lands. The damage numbers themselves are the characters' own.
#pragma once

#include "data/PresentationRef.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace vantorra::battle {

class CharacterEntity;
class TargetingRigidbody;

enum class SpawnMode : int { SpawnAtAttacker = 0, SpawnAtTarget = 1 };
enum class HitSpawnMode : int { HitAtBody = 0, HitAtFloor = 1 };

class BaseDamage : public engine::Component {};

class Damage final : public BaseDamage {
public:
    data::CharacterEffectData hitEffects;
    float missileSpeed = 0;
    SpawnMode spawnMode = SpawnMode::SpawnAtAttacker;
    HitSpawnMode hitSpawnMode = HitSpawnMode::HitAtBody;
    float spawnOffsetY = 0;

    void Setup(CharacterEntity* attacker, CharacterEntity* target, float pAtkRate, float mAtkRate,
               int hitCount, int fixDamage);

    CharacterEntity* Attacker() const;
    CharacterEntity* Target() const;

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Leave();

    engine::Ref<CharacterEntity> attacker_;
    engine::Ref<CharacterEntity> target_;
    bool hasTarget_ = false;
    float pAtkRate_ = 0, mAtkRate_ = 0;
    int hitCount_ = 0, fixDamage_ = 0;
    engine::Ref<TargetingRigidbody> mover_;
};

}  // namespace vantorra::battle
