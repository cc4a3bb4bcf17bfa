// Projectile flight and landing.
#include "battle/Damage.h"

#include "battle/CharacterEntity.h"
#include "battle/GameEffect.h"
#include "battle/TargetingRigidbody.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::battle {

CharacterEntity* Damage::Attacker() const {
    return attacker_.Get();
}
CharacterEntity* Damage::Target() const {
    return target_.Get();
}

void Damage::Setup(CharacterEntity* attacker, CharacterEntity* target, float pAtkRate,
                   float mAtkRate, int hitCount, int fixDamage) {
    attacker_ = attacker;
    target_ = target;
    hasTarget_ = target != nullptr;
    pAtkRate_ = pAtkRate;
    mAtkRate_ = mAtkRate;
    hitCount_ = hitCount;
    fixDamage_ = fixDamage;
    mover_ = Owner()->GetComponent<TargetingRigidbody>();

    engine::Vector3 hitPoint;
    if (target != nullptr) {
        if (hitSpawnMode == HitSpawnMode::HitAtBody)
            hitPoint = target->BodyEffectContainer()->Position();
        else if (hitSpawnMode == HitSpawnMode::HitAtFloor)
            hitPoint = target->FloorEffectContainer()->Position();
    }
    if (missileSpeed != 0) {
        // Both spawn modes fly from where the projectile was made (the attacker's damage point).
        if ((spawnMode == SpawnMode::SpawnAtAttacker || spawnMode == SpawnMode::SpawnAtTarget) &&
            mover_) {
            mover_->StartMove(hitPoint + engine::Vector3(0, spawnOffsetY, 0), missileSpeed);
        }
    } else {
        Owner()->SetPosition(hitPoint);
    }
    if (attacker != nullptr) attacker->Damages().emplace_back(this);
}

void Damage::FixedUpdate() {
    if (!hasTarget_) return;
    if (mover_ && mover_->IsMoving()) return;
    CharacterEntity* target = target_.Get();
    CharacterEntity* attacker = attacker_.Get();
    hasTarget_ = false;
    // A target or attacker removed from the scene mid-flight (its slot refilled) leaves nobody to
    // strike; the projectile still goes, or the attacker would wait for it forever.
    if (target != nullptr && attacker != nullptr) {
        InstantiateCharacterEffects(hitEffects, *target);
        attacker->Attack(target, pAtkRate_, mAtkRate_, hitCount_, fixDamage_);
    }
    Leave();
    GetWorld().Destroy(Owner());
}

void Damage::OnDestroy() {
    Leave();
}

void Damage::Leave() {
    if (CharacterEntity* attacker = attacker_.Get()) {
        auto& list = attacker->Damages();
        std::erase_if(list, [this](const engine::Ref<Damage>& d) { return d.Get() == this || !d; });
    }
    target_.Reset();
}

}  // namespace vantorra::battle
