// The turn-based character: damage given and taken, moving to a point or a character, animation
// parameters every frame. Its actions are in CharacterActions.cpp.
#include "battle/CharacterEntity.h"

#include <cmath>
#include <limits>

#include "battle/BattleEvents.h"
#include "battle/BattleTactics.h"
#include "battle/CharacterBuff.h"
#include "battle/CharacterSkill.h"
#include "battle/Damage.h"
#include "battle/GamePlayFormation.h"
#include "battle/GamePlayManager.h"
#include "battle/HitRoll.h"
#include "battle/TargetingRigidbody.h"
#include "data/Attribute.h"
#include "data/GameDatabase.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace vantorra::battle {

// Sets scaleValue before the base Awake runs, with an authored 0 standing for 1, then looks up the
// components the walk and the animation use. A missing one leaves its reference empty, which the
// later code checks for.
void CharacterEntity::Awake() {
    scaleValue = scaleModelValue == 0 ? 1.0f : scaleModelValue;
    BaseCharacterEntity::Awake();
    body_ = Owner()->GetComponent<engine::Rigidbody>();
    capsule_ = Owner()->GetComponent<engine::CapsuleCollider>();
    // As a trigger the capsule overlaps other characters instead of pushing them away, and
    // overlaps are what OnTriggerStay needs to end a walk to a character.
    if (capsule_) capsule_->SetIsTrigger(true);
    mover_ = Owner()->GetComponent<TargetingRigidbody>();
}

void CharacterEntity::OnDestroy() {
    // The view is an object of its own, so it would outlive the character if not destroyed here.
    // The reference is empty when no view was made or it is already gone.
    if (engine::GameObject* view = uiCharacterStats.Get()) GetWorld().Destroy(view);
    BaseCharacterEntity::OnDestroy();
}

GamePlayFormation* CharacterEntity::CastedFormation() const {
    // Gives nullptr without a formation or with one of another kind, so callers check before use.
    return dynamic_cast<GamePlayFormation*>(Formation());
}

GamePlayManager* CharacterEntity::Manager() const {
    return GamePlayManager::Singleton();
}

bool CharacterEntity::IsActiveCharacter() const {
    const GamePlayManager* manager = Manager();
    // Outside a battle scene there is no manager, and then no character counts as active.
    return manager != nullptr && manager->ActiveCharacter() == this;
}

bool CharacterEntity::IsPlayerCharacter() const {
    const GamePlayFormation* formation = CastedFormation();
    return formation != nullptr && formation->isPlayerFormation;
}

engine::RandomGenerator& CharacterEntity::BattleRandom() const {
    GamePlayManager* manager = Manager();
    return manager != nullptr ? manager->BattleRandom() : engine::Random::Gameplay();
}

CharacterSkill* CharacterEntity::SelectedSkill() const {
    // The range check comes before the cast to size_t, because ACTION_ATTACK is -100 and would
    // turn into a huge index.
    if (action_ < 0 || action_ >= static_cast<int>(Skills().size())) return nullptr;
    return dynamic_cast<CharacterSkill*>(Skills()[static_cast<size_t>(action_)].get());
}

// --- damage ---

void CharacterEntity::Attack(CharacterEntity* target, float pAtkRate, float mAtkRate, int hitCount,
                             int fixDamage) {
    if (target == nullptr) return;
    // Totals are read at the moment of the strike. A projectile comes through here only on
    // landing, so buffs gained or lost during its flight count.
    const Strike s = StrikeFrom(GetTotalAttributes(), pAtkRate, mAtkRate, fixDamage);
    target->ReceiveDamage(s.pAtk, s.mAtk, s.acc, s.critChance, s.critDamageRate, hitCount,
                          s.fixDamage, this);
}

void CharacterEntity::Attack(CharacterEntity* target, const engine::Prefab* damageTemplate,
                             float pAtkRate, float mAtkRate, int hitCount, int fixDamage) {
    // Nobody to strike (an automatic attack on a wave whose foes are all dead): a projectile
    // without a target would never land, and the attacker waits for its projectiles.
    if (target == nullptr) return;
    // Without a template the strike lands within this call and nothing is added to Damages().
    if (damageTemplate == nullptr) {
        Attack(target, pAtkRate, mAtkRate, hitCount, fixDamage);
        return;
    }
    engine::GameObject* point = DamageContainer();
    engine::GameObject* copy =
        damageTemplate->Instantiate(nullptr, point->Position(), point->Rotation());
    if (auto* damage = copy->GetComponent<Damage>()) {
        // Setup enters the projectile in this character's Damages(). When it lands, Damage calls
        // the overload without a template with these same rates, so the numbers are worked out
        // then and not at launch.
        damage->Setup(this, target, pAtkRate, mAtkRate, hitCount, fixDamage);
    } else {
        // A template without a Damage would never land; strike at once instead.
        GetWorld().Destroy(copy);
        Attack(target, pAtkRate, mAtkRate, hitCount, fixDamage);
    }
}

void CharacterEntity::ReceiveDamage(int pAtk, int mAtk, int acc, float critChance,
                                    float critDamageRate, int hitCount, int fixDamage,
                                    CharacterEntity* attacker) {
    (void)hitCount;  // carried from the skill through the projectile; the numbers ignore it
    const data::GameDatabase* database = data::GameDatabase::Current();
    // Without a database both vary rates are 0. PreviewDamage reads the same two rates with the
    // same fallback; change them together or the preview stops matching the strike.
    const float minVary = database != nullptr ? database->minAtkVaryRate : 0.0f;
    const float maxVary = database != nullptr ? database->maxAtkVaryRate : 0.0f;
    const data::ElementRates element = ElementRatesBetween(attacker, *this);
    // The strike is rebuilt from the plain numbers and given the element rates here, on the
    // receiver's side, since Attack does not pass them. The receiver's totals are read now as
    // well, so its current buffs count.
    const HitOutcome hit = RollHit(Strike{pAtk, mAtk, acc, critChance, critDamageRate, fixDamage,
                                          element.damageRate, element.hitRate},
                                   GetTotalAttributes(), minVary, maxVary, BattleRandom());
    const bool isCritical = hit.isCritical;
    const bool isBlocked = hit.isBlocked;

    // The combat texts, flashes and sounds listen to these; the rules show nothing themselves.
    if (!hit.isHit) {
        BattleEvents::Emit([&](BattleObserver& o) { o.OnMiss(attacker, *this); });
    } else {
        const int amount = hit.damage;
        // The event goes out before SetHp, so the HP has not yet dropped when it is sent. The
        // lambda holds references to locals and must not be kept beyond this call.
        BattleEvents::Emit(
            [&](BattleObserver& o) { o.OnHit(attacker, *this, amount, isCritical, isBlocked); });
        SetHp(Hp() - static_cast<float>(amount));
    }
    if (engine::Animator* animator = GetAnimator()) {
        // Clearing the trigger first drops a request still waiting from an earlier strike, so
        // strikes close together leave just one pending.
        animator->ResetTrigger(ANIM_KEY_HURT);
        animator->SetTrigger(ANIM_KEY_HURT);
    }
}

// --- moving ---

engine::RoutineHandle CharacterEntity::MoveTo(engine::Vector3 position, float speed) {
    // With no target character OnTriggerStay ignores contacts, and with the flag off MoveRoutine
    // ends by placing the character exactly on the point.
    targetCharacter_.Reset();
    movingToCharacter_ = false;
    return BeginMove(position, speed);
}

// Shared start of both kinds of walk. The callers set targetCharacter_ and movingToCharacter_
// first, because MoveRoutine and OnTriggerStay read them.
engine::RoutineHandle CharacterEntity::BeginMove(engine::Vector3 position, float speed) {
    // Two walks at once would both steer the mover and clear each other's flags, so the old one
    // stops first.
    if (moveRoutine_.Running()) StopRoutine(moveRoutine_);
    // A true left from the last walk would end the new one at its first check, so it is reset
    // before the routine starts.
    isReachedTargetCharacter_ = false;
    isMovingToTarget_ = true;
    targetPosition_ = position;
    moveRoutine_ = StartRoutine(MoveRoutine(speed));
    // A hidden character cannot run routines; it must not count as walking for ever.
    if (!moveRoutine_.Running() && !IsActiveAndEnabled()) isMovingToTarget_ = false;
    return moveRoutine_;
}

engine::RoutineHandle CharacterEntity::MoveTo(CharacterEntity* character, float speed) {
    // With nobody to walk to, this becomes a walk to the character's own position: it stays in
    // place and ends turned to the enemy formation.
    if (character == nullptr) return MoveTo(Owner()->Position(), speed);
    targetCharacter_ = character;
    movingToCharacter_ = true;
    // The position is taken once. If the target moves afterwards the walk does not follow it; it
    // ends on contact or when the mover stops.
    return BeginMove(character->Owner()->Position(), speed);
}

engine::Routine CharacterEntity::MoveRoutine(float speed) {
    if (TargetingRigidbody* mover = mover_.Get()) mover->StartMove(targetPosition_, speed);
    for (;;) {
        // Fetched again on each pass, since the mover can be gone after the wait for the next
        // frame.
        TargetingRigidbody* mover = mover_.Get();
        // The walk ends when there is no mover, when the mover has stopped by itself, or when
        // OnTriggerStay reported contact. Without a mover that is the first pass, so a walk to a
        // point becomes a jump to it.
        if (mover == nullptr || !mover->IsMoving() || isReachedTargetCharacter_) {
            isMovingToTarget_ = false;
            if (mover != nullptr) mover->StopMove();
            // A walk to a point turns and snaps to the exact spot. A walk to a character stays
            // where it stopped, as snapping would put it inside the target.
            if (!movingToCharacter_) {
                TurnToEnemyFormation();
                Owner()->SetPosition(targetPosition_);
            }
            targetCharacter_.Reset();
            movingToCharacter_ = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void CharacterEntity::OnTriggerStay(engine::Collider& other) {
    // Heard every physics step for every character it stands against; once the target is reached
    // there is nothing left to find out until the next walk starts.
    if (isReachedTargetCharacter_) return;
    CharacterEntity* target = targetCharacter_.Get();
    if (target == nullptr) return;
    // Only a collider on the target's object or under it can belong to the target: the walk up
    // the parents is a few pointer reads, where looking for the character on the way casts every
    // component of every object passed (a walker passes the target's neighbours too).
    const engine::GameObject* touched = other.Owner();
    if (!touched->IsChildOf(target->Owner())) return;
    // The nearest character up the parents must be the target itself; a different character nested
    // under the target's object does not count as contact.
    if (touched->GetComponentInParent<CharacterEntity>() == target)
        isReachedTargetCharacter_ = true;
}

void CharacterEntity::TurnToEnemyFormation() {
    engine::Quaternion rotation;
    const GamePlayFormation* formation = CastedFormation();
    // The rotation is applied only when a heading was found; otherwise the character keeps facing
    // as it did.
    if (formation != nullptr && formation->TryGetHeadingToFoeRotation(rotation))
        Owner()->SetRotation(rotation);
}

void CharacterEntity::ClearActionState() {
    if (engine::Animator* animator = GetAnimator()) {
        animator->SetInteger(ANIM_KEY_ACTION_STATE, 0);
        animator->SetBool(ANIM_KEY_DO_ACTION, false);
    }
}

engine::Vector3 CharacterEntity::ContainerPosition() const {
    const engine::GameObject* container = Container();
    return container != nullptr ? container->Position() : Owner()->Position();
}

// --- overrides ---

void CharacterEntity::Dead() {
    BaseCharacterEntity::Dead();
    // Death can come in the middle of an action, and the action parameters would otherwise stay
    // set.
    ClearActionState();
}

void CharacterEntity::SetFormation(BaseGamePlayFormation* formation, int position,
                                   engine::GameObject* container) {
    // A null container changes nothing: the formation, position and facing all stay as they were.
    if (container == nullptr) return;
    BaseCharacterEntity::SetFormation(formation, position, container);
    // Must come before the step back below, which uses Forward(). Facing +z at z 5 with a
    // spawnOffset of 2, the character starts at z 3.
    TurnToEnemyFormation();
    if (const GamePlayManager* manager = Manager()) {
        Owner()->SetPosition(Owner()->Position() - Owner()->Forward() * manager->spawnOffset);
    }
}

std::unique_ptr<BaseCharacterSkill> CharacterEntity::NewSkill(int level,
                                                              const data::BaseSkill* skill) {
    // SelectedSkill casts the stored skills back to CharacterSkill, so another type made here
    // would never be selected.
    return std::make_unique<CharacterSkill>(level, skill);
}

std::unique_ptr<BaseCharacterBuff> CharacterEntity::NewBuff(int level, const data::BaseSkill* skill,
                                                            int buffIndex,
                                                            BaseCharacterEntity* giver,
                                                            BaseCharacterEntity* receiver) {
    // Constructing the buff already makes its effects and runs its first tick, so a call here acts
    // on the receiver at once.
    return std::make_unique<CharacterBuff>(level, skill, buffIndex, giver, receiver);
}

// --- every frame ---

void CharacterEntity::Update() {
    // Comes before the early return below, so retired buffs are also released on a character
    // without an item.
    ReleaseRetiredBuffs();
    engine::Animator* animator = GetAnimator();
    if (Item() == nullptr) {
        if (animator != nullptr) {
            animator->Set(isDeadParameter_, false);
            animator->Set(speedParameter_, 0.0f);
        }
        return;
    }
    const bool alive = Hp() > 0;
    if (animator != nullptr) {
        animator->Set(isDeadParameter_, !alive);
        // A dead character's speed parameter is left at its last value.
        if (alive) {
            const engine::Rigidbody* body = body_.Get();
            animator->Set(
                speedParameter_,
                forcePlayMoving ? 1.0f : (body != nullptr ? body->Velocity().Magnitude() : 0.0f));
        }
    }
    const bool showStats = alive && !forceHideCharacterStats;
    if (engine::GameObject* view = uiCharacterStats.Get();
        view != nullptr && view->ActiveSelf() != showStats) {
        view->SetActive(showStats);
    }
}

}  // namespace vantorra::battle
