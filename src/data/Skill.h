// Skill definitions as a hero lists them: usage scope, cooldown, attacks and buffs. Carrying a
// skill out (targets, damage, cooldown counting) is the battle's.
#pragma once

#include <string>
#include <vector>

#include "data/BaseGameData.h"
#include "data/PresentationRef.h"
#include "data/SkillBuff.h"
#include "data/SkillScopes.h"

namespace vantorra::data {

class AttackAnimationData;
class BaseSkillCastAnimationData;

class BaseSkill : public BaseGameData {
public:
    const char* TextKind() const override { return "SKILL"; }
    using BaseGameData::BaseGameData;

    IconRef icon;
    const BaseSkillCastAnimationData* castAnimation = nullptr;

    // The buff entries in order; a buff's index in this list is part of its id in battle.
    virtual std::vector<const BaseSkillBuff*> GetBuffs() const = 0;
};

struct SkillAttackDamage {
    float fixDamage = 0;
    float fixDamageIncreaseEachLevel = 0;
    float pAtkDamageRate = 0;
    float pAtkDamageRateIncreaseEachLevel = 0;
    float mAtkDamageRate = 0;
    float mAtkDamageRateIncreaseEachLevel = 0;
    int hitCount = 0;

    // Base + increase * level. The fixed damage is truncated where it is dealt.
    float GetFixDamage(int level) const;
    float GetPAtkDamageRate(int level) const;
    float GetMAtkDamageRate(int level) const;
};

struct SkillAttack {
    AttackScope attackScope = AttackScope::SelectedTarget;
    // Animation, hit time, range flag and projectile of this attack.
    const AttackAnimationData* attackAnimation = nullptr;
    SkillAttackDamage attackDamage;
};

class Skill : public BaseSkill {
public:
    using BaseSkill::BaseSkill;

    SkillUsageScope usageScope = SkillUsageScope::Self;
    int coolDownTurns = 0;
    float coolDownIncreaseEachLevel = 0;
    std::vector<SkillAttack> attacks;
    std::vector<SkillBuff> buffs;

    std::vector<const BaseSkillBuff*> GetBuffs() const override;
    // coolDownTurns + the increase times level, truncated toward zero: 3 with 0.5 per level is
    // 3 turns at level 1 and 4 at level 2.
    int GetCoolDownTurns(int level) const;
    // The export form: scopes as their numbers, animations by id.
    std::string ToJson() const;
};

}  // namespace vantorra::data
