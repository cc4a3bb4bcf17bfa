// What a character does with its turn: the chosen action and target, the random choice of foes
// and auto play, and the attack, skill, buff and skill-attack routines with every scope.
#include <algorithm>

#include "battle/BattleAssets.h"
#include "battle/BattleEvents.h"
#include "battle/BattleTactics.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/Damage.h"
#include "battle/DamagePreview.h"
#include "battle/GameEffect.h"
#include "battle/GamePlayManager.h"
#include "data/AnimationData.h"
#include "data/Attribute.h"
#include "data/Skill.h"
#include "data/WeightedRandomizer.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"

namespace vantorra::battle {

namespace {

// Move speeds for a character without a manager; otherwise the manager's own values are used.
constexpr float kDefaultDoActionMoveSpeed = 8;
constexpr float kDefaultActionDoneMoveSpeed = 10;

// Every pick draws from the battle's own seeded generator, so a battle replays from its seed.
template <class T>
T* PickOne(const std::vector<T*>& list, engine::RandomGenerator& random) {
    // An empty list costs no draw, so the generator's sequence does not move when there is nobody
    // to pick.
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// A foe to strike, drawn by threat (uniform, as PickOne, without rows, threat or taunts).
CharacterEntity* PickFoe(const std::vector<CharacterEntity*>& foes,
                         engine::RandomGenerator& random) {
    // PickIndexByThreat has no answer for an empty list, so it must be caught here.
    if (foes.empty()) return nullptr;
    return foes[PickIndexByThreat(foes, random)];
}

template <class T>
size_t PickIndex(const std::vector<T*>& list, engine::RandomGenerator& random) {
    // There is no check for an empty list: callers test that first, since the result is used
    // directly as an index.
    return static_cast<size_t>(random.Range(0, static_cast<int>(list.size())));
}

bool BuffsSelected(data::BuffScope scope) {
    // This tests the enum's numeric values, so the scopes that include the selected target must
    // stay numbered 1 to 4. Reordering BuffScope would change who is buffed.
    return static_cast<int>(scope) >= 1 && static_cast<int>(scope) <= 4;
}

}  // namespace

// --- choosing ---

bool CharacterEntity::SetAction(int action) {
    // Only the range is checked, not whether the skill is ready; the DoAction overloads that take
    // the player's pick check that later. With two skills, 0, 1 and ACTION_ATTACK pass, while 2 is
    // refused and leaves the earlier choice in place.
    if (action != ACTION_ATTACK && (action < 0 || action >= static_cast<int>(Skills().size())))
        return false;
    action_ = action;
    if (GamePlayManager* manager = Manager()) manager->ShowTargetScopesOrDoAction(*this);
    return true;
}

bool CharacterEntity::DoAction(CharacterEntity* target) {
    // A refused target returns false before actionTarget_ is written, so the caller can offer
    // another choice.
    if (target == nullptr || target->Hp() <= 0) return false;
    if (action_ != ACTION_ATTACK) {
        CharacterSkill* selected = SelectedSkill();
        if (selected == nullptr || !selected->IsReady() || selected->CastedSkill() == nullptr)
            return false;
        const data::SkillUsageScope scope = selected->CastedSkill()->usageScope;
        // Enemy skills take their target as the normal attack does, below.
        if (scope != data::SkillUsageScope::Enemy) {
            // Self accepts only the caster and Ally only its own team. The All scope has no test
            // here, so any living target passes.
            if (scope == data::SkillUsageScope::Self && target != this) return false;
            if (scope == data::SkillUsageScope::Ally && !IsSameTeamWith(target)) return false;
            actionTarget_ = target;
            DoAction();
            return true;
        }
    }
    // Reached by the normal attack and by skills of the Enemy scope, both of which must aim at the
    // other team.
    if (target == this || IsSameTeamWith(target)) return false;
    actionTarget_ = target;
    DoAction();
    return true;
}

void CharacterEntity::DoAction() {
    // One action at a time: the flag is raised by the action routines and lowered just before they
    // notify the manager, so a call in between does nothing.
    if (isDoingAction_) return;
    CharacterSkill* selected = action_ == ACTION_ATTACK ? nullptr : SelectedSkill();
    if (action_ != ACTION_ATTACK && (selected == nullptr || selected->CastedSkill() == nullptr)) {
        // An action number that names no usable skill would leave the turn hanging: attack instead.
        action_ = ACTION_ATTACK;
    }
    // Sent after the fallback above, so listeners read the action that will really be carried out,
    // and before OnUseSkill changes the skill.
    BattleEvents::Emit([&](BattleObserver& o) { o.OnAction(*this); });
    if (action_ == ACTION_ATTACK) {
        StartRoutine(DoAttackActionRoutine());
    } else {
        // `selected` cannot be null here, because the fallback above has turned every unusable
        // choice into an attack.
        selected->OnUseSkill();
        StartRoutine(DoSkillActionRoutine());
    }
}

// Draws an action and then a target without touching the character's state, which RandomAction
// sets from the result. The order of the draws matters: changing it would change how a seeded
// battle plays out.
CharacterEntity::RandomChoice CharacterEntity::PickRandomAction(
    engine::RandomGenerator& random) const {
    data::OrderedMap<int, int> weights;
    // The attack and each ready skill weigh the same 5. With two ready skills the weights add up
    // to 15, so each of the three choices has a chance of one in three.
    weights.Set(ACTION_ATTACK, 5);
    for (size_t i = 0; i < Skills().size(); ++i) {
        const auto* skill = dynamic_cast<const CharacterSkill*>(Skills()[i].get());
        if (skill != nullptr && skill->IsReady()) weights.Set(static_cast<int>(i), 5);
    }
    RandomChoice choice;
    choice.action = data::WeightedRandomizer<int>::From(std::move(weights)).TakeOne(random);
    if (choice.action == ACTION_ATTACK) {
        // The target is null when no foe is left.
        choice.target = PickFoe(GamePlayManager::GetFoes(this), random);
        return choice;
    }
    const auto* skill =
        dynamic_cast<const CharacterSkill*>(Skills()[static_cast<size_t>(choice.action)].get());
    if (skill == nullptr || skill->CastedSkill() == nullptr) return choice;
    switch (skill->CastedSkill()->usageScope) {
        case data::SkillUsageScope::Ally:
            choice.target = PickOne(GamePlayManager::GetAllies(this), random);
            break;
        case data::SkillUsageScope::Enemy:
            choice.target = PickFoe(GamePlayManager::GetFoes(this), random);
            break;
        case data::SkillUsageScope::Self:
        // Neither scope needs a target, so the choice goes out with a null one, which
        // ApplyBuffsRoutine and SkillAttackRoutine both check for before they use it themselves.
        case data::SkillUsageScope::All:
            break;
    }
    return choice;
}

void CharacterEntity::RandomAction() {
    // The choice goes straight to the parameterless DoAction, without the target checks of the
    // other overload: skills were filtered for readiness and targets came from the matching side.
    const RandomChoice choice = PickRandomAction(BattleRandom());
    action_ = choice.action;
    actionTarget_ = choice.target;
    DoAction();
}

bool CharacterEntity::DoActionWithoutTarget() {
    if (isDoingAction_ || action_ == ACTION_ATTACK) return false;
    const CharacterSkill* selected = SelectedSkill();
    if (selected == nullptr || !selected->IsReady() || selected->CastedSkill() == nullptr)
        return false;
    const data::SkillUsageScope scope = selected->CastedSkill()->usageScope;
    if (scope != data::SkillUsageScope::Self && scope != data::SkillUsageScope::All) return false;
    // Drops a target left from an earlier choice; otherwise the buff scopes that use the selected
    // target would still reach it.
    actionTarget_.Reset();
    DoAction();
    return true;
}

void CharacterEntity::ResetStates() {
    actionTarget_.Reset();
    action_ = ACTION_ATTACK;
    isDoingAction_ = false;
}

void CharacterEntity::NotifyEndAction() {
    // The last step of both action routines. Without a manager the action simply ends.
    if (GamePlayManager* manager = Manager()) manager->NotifyEndAction(*this);
}

// --- carrying out ---

void CharacterEntity::PlayAnimation(const data::AnimationData* animation) {
    engine::Animator* animator = GetAnimator();
    if (animation == nullptr || animator == nullptr) return;
    // A clip is put into the action slot and switched on by a bool, while the other types pick an
    // animator state by number. The routines call ClearActionState afterwards to end either kind.
    if (animation->type == data::AnimationDataType::ChangeAnimationByClip) {
        ChangeActionClip(animation->animationClip.id, animation->animationClip.length);
        animator->SetBool(ANIM_KEY_DO_ACTION, true);
    } else {
        animator->SetInteger(ANIM_KEY_ACTION_STATE, animation->animationActionState);
    }
}

const engine::Prefab* CharacterEntity::DamageTemplateOf(
    const data::AttackAnimationData* animation) const {
    const data::AssetRef damage = data::DamageOf(animation);
    if (damage.Empty()) return nullptr;
    return BattleAssets::Of(GetWorld()).Find(AssetKind::Damage, damage);
}

engine::Routine CharacterEntity::WaitForDamages() {
    for (;;) {
        // A reference turns empty once its damage object is destroyed, so the list shrinks as hits
        // finish. The check repeats each frame and ends at once when nothing is pending.
        std::erase_if(damages_, [](const engine::Ref<Damage>& d) { return !d; });
        if (damages_.empty()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine CharacterEntity::DoAttackActionRoutine() {
    isDoingAction_ = true;
    const GamePlayManager* manager = Manager();
    const float goSpeed =
        manager != nullptr ? manager->doActionMoveSpeed : kDefaultDoActionMoveSpeed;
    const float backSpeed =
        manager != nullptr ? manager->actionDoneMoveSpeed : kDefaultActionDoneMoveSpeed;

    // Stays null when the character has no attack animations or the drawn one is of another type.
    // The routine then goes on with the data helpers' answers for a null animation.
    const data::AttackAnimationData* animation = nullptr;
    const auto& animations = AttackAnimations();
    if (!animations.empty()) {
        animation =
            dynamic_cast<const data::AttackAnimationData*>(animations[PickIndex(animations, BattleRandom())]);
    }
    // Only a melee attack walks up to its target; a ranged one is made from where the character
    // stands.
    if (!data::IsRangeAttackOf(animation) && ActionTarget() != nullptr) {
        co_await MoveTo(ActionTarget(), goSpeed);
    }
    PlayAnimation(animation);
    const float hit = data::HitDurationOf(animation);
    co_await engine::WaitSeconds(hit);
    // The target is read again after the waits instead of being kept from the start, as it may
    // have changed meanwhile. A normal attack uses full physical and magic rates, one hit and no
    // fixed damage.
    Attack(ActionTarget(), DamageTemplateOf(animation), 1, 1, 1, 0);
    co_await WaitForDamages();
    // Waits out what is left of the animation. With a duration of 1.0 and a hit at 0.4 that is 0.6
    // more; a hit set later than the duration gives 0, not a negative wait.
    co_await engine::WaitSeconds(std::max(data::DurationOf(animation) - hit, 0.0f));
    ClearActionState();
    co_await MoveTo(ContainerPosition(), backSpeed);
    // Lowered before the notification, so that an action started in answer to it is not dropped by
    // the guard in DoAction.
    isDoingAction_ = false;
    NotifyEndAction();
}

engine::Routine CharacterEntity::DoSkillActionRoutine() {
    isDoingAction_ = true;
    const GamePlayManager* manager = Manager();
    const float goSpeed =
        manager != nullptr ? manager->doActionMoveSpeed : kDefaultDoActionMoveSpeed;
    const float backSpeed =
        manager != nullptr ? manager->actionDoneMoveSpeed : kDefaultActionDoneMoveSpeed;
    const CharacterSkill* selected = SelectedSkill();
    // Relies on DoAction having checked the selected skill. Skill and level are read once, so the
    // buffs and attacks below use the same values even if the choice changes during the waits.
    const data::Skill* skill = selected->CastedSkill();
    const int level = selected->Level();

    const auto* cast = dynamic_cast<const data::SkillCastAnimationData*>(skill->castAnimation);
    if (data::CastAtMapCenterOf(cast)) {
        co_await MoveTo(manager != nullptr ? manager->MapCenterPosition() : engine::Vector3::Zero(),
                        goSpeed);
    }
    // The cast effects live exactly as long as the cast animation and are destroyed before the
    // first buff is applied.
    std::vector<engine::Ref<GameEffect>> castEffects =
        InstantiateCharacterEffects(data::CastEffectsOf(cast), *this);
    PlayAnimation(cast);
    co_await engine::WaitSeconds(data::DurationOf(cast));
    ClearActionState();
    DestroyEffects(castEffects);
    // Buffs come before attacks, so a skill's own buffs are already in place when its strikes are
    // made.
    co_await ApplyBuffsRoutine(skill, level);
    co_await SkillAttackRoutine(skill, level);
    co_await MoveTo(ContainerPosition(), backSpeed);
    isDoingAction_ = false;
    NotifyEndAction();
}

// Who receives a buff entry, by its scope. Skills chosen automatically with the Self or All usage
// scope have no action target: the steps that need one (the target's own buff, which side its
// "random targets" come from) are skipped, and the side read is the foes', as for a target that
// is not in the caster's formation.
engine::Routine CharacterEntity::ApplyBuffsRoutine(const data::Skill* skill, int level) {
    using S = data::BuffScope;
    const std::vector<const data::BaseSkillBuff*> entries = skill->GetBuffs();
    // The position in the full list is passed on as the buff's index, which CharacterBuff uses for
    // its id and to look the entry up again. Entries are therefore skipped, never removed, so the
    // numbering holds.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto* entry = dynamic_cast<const data::SkillBuff*>(entries[i]);
        if (entry == nullptr) continue;
        std::vector<CharacterEntity*> allies = GamePlayManager::GetAllies(this);
        std::vector<CharacterEntity*> foes = GamePlayManager::GetFoes(this);
        // One roll decides the whole entry: either all its receivers are served or none are.
        if (!entry->RandomToApply(level, BattleRandom())) continue;

        const int index = static_cast<int>(i);
        CharacterEntity* target = ActionTarget();
        const S scope = entry->buffScope;
        if (BuffsSelected(scope) && target != nullptr) target->ApplyBuff(this, level, skill, index);

        const bool targetSideIsAllies = target != nullptr && IsSameTeamWith(target);
        int allyCount = 0, foeCount = 0;
        switch (scope) {
            case S::Self:
                ApplyBuff(this, level, skill, index);
                break;
            case S::SelectedTarget:
                // Nothing to add: the selected target was served before the switch.
                break;
            case S::SelectedAndOneRandomTargets:
                (targetSideIsAllies ? allyCount : foeCount) = 1;
                break;
            case S::SelectedAndTwoRandomTargets:
                (targetSideIsAllies ? allyCount : foeCount) = 2;
                break;
            case S::SelectedAndThreeRandomTargets:
                (targetSideIsAllies ? allyCount : foeCount) = 3;
                break;
            case S::OneRandomAlly:
                allyCount = 1;
                break;
            case S::TwoRandomAllies:
                allyCount = 2;
                break;
            case S::ThreeRandomAllies:
                allyCount = 3;
                break;
            case S::FourRandomAllies:
                allyCount = 4;
                break;
            case S::AllAllies:
                allyCount = static_cast<int>(allies.size());
                break;
            case S::OneRandomEnemy:
                foeCount = 1;
                break;
            case S::TwoRandomEnemies:
                foeCount = 2;
                break;
            case S::ThreeRandomEnemies:
                foeCount = 3;
                break;
            case S::FourRandomEnemies:
                foeCount = 4;
                break;
            case S::AllEnemies:
                foeCount = static_cast<int>(foes.size());
                break;
            case S::All:
                allyCount = static_cast<int>(allies.size());
                foeCount = static_cast<int>(foes.size());
                break;
        }
        // Allies are served before foes, a fixed order that keeps the random draws repeatable. The
        // lists are held by pointer so that erasing shortens the real ones.
        for (auto [count, list] : {std::pair{allyCount, &allies}, std::pair{foeCount, &foes}}) {
            if (count <= 0) continue;
            std::erase(*list, target);
            // The count is an upper limit: three random allies with only two in the list makes two
            // buffs. Each pick is erased, so nobody is drawn twice for one entry.
            while (count > 0 && !list->empty()) {
                const size_t pick = PickIndex(*list, BattleRandom());
                (*list)[pick]->ApplyBuff(this, level, skill, index);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(pick));
                --count;
            }
        }
    }
    co_await engine::NextFrame();
}

engine::Routine CharacterEntity::SkillAttackRoutine(const data::Skill* skill, int level) {
    if (skill->attacks.empty()) co_return;
    const GamePlayManager* manager = Manager();
    const float goSpeed =
        manager != nullptr ? manager->doActionMoveSpeed : kDefaultDoActionMoveSpeed;
    // Shared by all attacks of the skill, so the character walks up once, at the first melee one,
    // and strikes the rest from there.
    bool isAlreadyReachedTarget = false;
    for (size_t i = 0; i < skill->attacks.size(); ++i) {
        const data::SkillAttack attack = skill->attacks[i];
        // Fetched anew for each attack, since the one before may have changed who is left to
        // strike. It is also a copy, which the random strikes below can shorten.
        std::vector<CharacterEntity*> foes = GamePlayManager::GetFoes(this);
        const data::SkillAttackDamage damage = attack.attackDamage;
        const auto* animation =
            dynamic_cast<const data::AttackAnimationData*>(attack.attackAnimation);

        if (!data::IsRangeAttackOf(animation) && !isAlreadyReachedTarget) {
            if (ActionTarget() != nullptr) co_await MoveTo(ActionTarget(), goSpeed);
            isAlreadyReachedTarget = true;
        }
        PlayAnimation(animation);
        const float hit = data::HitDurationOf(animation);
        co_await engine::WaitSeconds(hit);

        const float pAtkRate = damage.GetPAtkDamageRate(level);
        const float mAtkRate = damage.GetMAtkDamageRate(level);
        const int fixDamage = data::TruncateToInt(damage.GetFixDamage(level));
        const engine::Prefab* damageTemplate = DamageTemplateOf(animation);
        // This and the random strikes are separate steps, so one scope can call for both.
        if (StrikesSelectedTarget(attack.attackScope)) {
            Attack(ActionTarget(), damageTemplate, pAtkRate, mAtkRate, damage.hitCount, fixDamage);
        }
        // The action target stays in the list: a random strike may hit it a second time.
        int count = RandomStrikeCount(attack.attackScope, foes.size());
        while (count > 0 && !foes.empty()) {
            // Threat is weighed again among those remaining. With threats 3, 1 and 1 the first
            // falls on the front foe three times in five; once it is erased, the other two are
            // drawn evenly.
            const size_t pick = PickIndexByThreat(foes, BattleRandom());
            Attack(foes[pick], damageTemplate, pAtkRate, mAtkRate, damage.hitCount, fixDamage);
            foes.erase(foes.begin() + static_cast<std::ptrdiff_t>(pick));
            --count;
        }
        co_await engine::WaitSeconds(std::max(data::DurationOf(animation) - hit, 0.0f));
        ClearActionState();
        // Gives the animator a frame with the action state cleared before the next attack sets it
        // again.
        co_await engine::NextFrame();
    }
    // Waited for once, after the last attack, so attacks follow each other without pausing for
    // earlier damage objects, yet the character does not walk back until all are gone.
    co_await WaitForDamages();
}

}  // namespace vantorra::battle
