// Level-scaled numbers of skills and their attacks.
#include "data/Skill.h"

#include "data/Attribute.h"

namespace vantorra::data {

// Scales a skill's authored numbers by level: each getter adds a per-level increase times the
// level to its base, so level 0 gives the base alone.
float SkillAttackDamage::GetFixDamage(int level) const {
    return fixDamage + fixDamageIncreaseEachLevel * static_cast<float>(level);
}

float SkillAttackDamage::GetPAtkDamageRate(int level) const {
    return pAtkDamageRate + pAtkDamageRateIncreaseEachLevel * static_cast<float>(level);
}

float SkillAttackDamage::GetMAtkDamageRate(int level) const {
    return mAtkDamageRate + mAtkDamageRateIncreaseEachLevel * static_cast<float>(level);
}

std::vector<const BaseSkillBuff*> Skill::GetBuffs() const {
    std::vector<const BaseSkillBuff*> list;
    list.reserve(buffs.size());
    // These point into buffs itself, so they hold only until that vector grows, shrinks or is
    // destroyed.
    for (const SkillBuff& buff : buffs) list.push_back(&buff);
    return list;
}

int Skill::GetCoolDownTurns(int level) const {
    // Only the increase is truncated, not the sum: 3 with -0.5 per level is still 3 at level 1.
    return SaturateToInt(static_cast<long long>(coolDownTurns) +
                         TruncateToInt(coolDownIncreaseEachLevel * static_cast<float>(level)));
}

}  // namespace vantorra::data
