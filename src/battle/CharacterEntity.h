// CharacterEntity: the turn-based battle character: damage given and taken, moving through the
// scene, its animation parameters, and its actions (attack, skills, buffs; CharacterActions.cpp).
#pragma once

#include <memory>
#include <vector>

#include "battle/BaseCharacterEntity.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/TriggerListener.h"

namespace vantorra::data {
class AttackAnimationData;
class AnimationData;
class Skill;
}  // namespace vantorra::data
namespace vantorra::engine {
class CapsuleCollider;
class RandomGenerator;
class Rigidbody;
}  // namespace vantorra::engine

namespace vantorra::battle {

class CharacterSkill;
class Damage;
class GamePlayFormation;
class GamePlayManager;
class GameEffect;
class TargetingRigidbody;

class CharacterEntity final : public BaseCharacterEntity, public engine::TriggerListener {
public:
    static constexpr const char* ANIM_KEY_IS_DEAD = "IsDead";
    static constexpr const char* ANIM_KEY_SPEED = "Speed";
    static constexpr const char* ANIM_KEY_ACTION_STATE = "ActionState";
    static constexpr const char* ANIM_KEY_DO_ACTION = "DoAction";
    static constexpr const char* ANIM_KEY_HURT = "Hurt";
    static constexpr int ACTION_ATTACK = -100;

    // --- authored ---
    float scaleModelValue = 0;  // 0 means 1
    bool forcePlayMoving = false;
    bool forceHideCharacterStats = false;
    int currentTimeCount = 0;
    bool selectable = false;
    // The floating stats view its formation made for it; destroyed with the character.
    engine::Ref<engine::GameObject> uiCharacterStats;

    // --- state ---
    int Action() const { return action_; }
    bool IsDoingAction() const { return isDoingAction_; }
    bool IsMovingToTarget() const { return isMovingToTarget_; }
    CharacterEntity* ActionTarget() const { return actionTarget_.Get(); }
    std::vector<engine::Ref<Damage>>& Damages() { return damages_; }
    GamePlayFormation* CastedFormation() const;
    GamePlayManager* Manager() const;
    bool IsActiveCharacter() const;
    bool IsPlayerCharacter() const;
    // What this character's draws come from: the battle's own generator, or the process-wide
    // gameplay one for a character outside a battle scene (tests on bare formations).
    engine::RandomGenerator& BattleRandom() const;
    // The selected skill; nullptr while the action is the normal attack or out of range.
    CharacterSkill* SelectedSkill() const;

    // --- damage ---
    void Attack(CharacterEntity* target, float pAtkRate, float mAtkRate, int hitCount,
                int fixDamage);
    // With a template: a projectile strikes when it lands; without: at once.
    void Attack(CharacterEntity* target, const engine::Prefab* damageTemplate, float pAtkRate,
                float mAtkRate, int hitCount, int fixDamage);
    void ReceiveDamage(int pAtk, int mAtk, int acc, float critChance, float critDamageRate,
                       int hitCount, int fixDamage, CharacterEntity* attacker = nullptr);

    // --- moving ---
    engine::RoutineHandle MoveTo(engine::Vector3 position, float speed);
    engine::RoutineHandle MoveTo(CharacterEntity* character, float speed);
    void TurnToEnemyFormation();
    void ClearActionState();

    // --- actions ---
    bool SetAction(int action);
    bool DoAction(CharacterEntity* target);
    void DoAction();
    // Auto play's pick: the attack or any ready skill alike, then a living target the action
    // takes (none for a Self or All skill). Draws from `random` only.
    struct RandomChoice {
        int action = ACTION_ATTACK;
        CharacterEntity* target = nullptr;
    };
    RandomChoice PickRandomAction(engine::RandomGenerator& random) const;
    // Picks from the battle's generator and acts at once (the foes' turns).
    void RandomAction();
    // A Self or All skill the way auto play uses it, with no target; false for anything else.
    bool DoActionWithoutTarget();
    void ResetStates();
    void NotifyEndAction();

    // --- overrides ---
    void Dead() override;
    void SetFormation(BaseGamePlayFormation* formation, int position,
                      engine::GameObject* container) override;
    std::unique_ptr<BaseCharacterSkill> NewSkill(int level, const data::BaseSkill* skill) override;
    std::unique_ptr<BaseCharacterBuff> NewBuff(int level, const data::BaseSkill* skill,
                                               int buffIndex, BaseCharacterEntity* giver,
                                               BaseCharacterEntity* receiver) override;

    void OnTriggerStay(engine::Collider& other) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::RoutineHandle BeginMove(engine::Vector3 position, float speed);
    engine::Routine MoveRoutine(float speed);
    engine::Routine DoAttackActionRoutine();
    engine::Routine DoSkillActionRoutine();
    engine::Routine ApplyBuffsRoutine(const data::Skill* skill, int level);
    engine::Routine SkillAttackRoutine(const data::Skill* skill, int level);
    engine::Routine WaitForDamages();
    void PlayAnimation(const data::AnimationData* animation);
    const engine::Prefab* DamageTemplateOf(const data::AttackAnimationData* animation) const;
    engine::Vector3 ContainerPosition() const;

    int action_ = ACTION_ATTACK;
    bool isDoingAction_ = false;
    bool isMovingToTarget_ = false;
    engine::Ref<CharacterEntity> actionTarget_;
    std::vector<engine::Ref<Damage>> damages_;

    engine::Vector3 targetPosition_;
    engine::Ref<CharacterEntity> targetCharacter_;
    bool movingToCharacter_ = false;
    engine::RoutineHandle moveRoutine_;
    bool isReachedTargetCharacter_ = false;

    engine::Ref<engine::Rigidbody> body_;
    // Set every frame, so found by name once per state machine rather than on each set.
    engine::AnimatorParameterHandle isDeadParameter_{ANIM_KEY_IS_DEAD};
    engine::AnimatorParameterHandle speedParameter_{ANIM_KEY_SPEED};
    engine::Ref<engine::CapsuleCollider> capsule_;
    engine::Ref<TargetingRigidbody> mover_;
    bool statsShown_ = true;
};

}  // namespace vantorra::battle
