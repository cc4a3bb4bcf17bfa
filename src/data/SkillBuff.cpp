// Level-scaled numbers of a skill's buff entries.
#include "data/SkillBuff.h"

#include "data/Attribute.h"
#include "engine/Random.h"

namespace vantorra::data {

// Grows a buff entry's chance, heal rates, attributes and duration linearly with the skill level,
// and rolls whether the entry applies. The roll takes one draw per call and uses the chance
// without clamping it.
float BaseSkillBuff::GetApplyChance(int level) const {
    return applyChance + applyChanceIncreaseEachLevel * static_cast<float>(level);
}

float BaseSkillBuff::GetPAtkHealRate(int level) const {
    return pAtkHealRate + pAtkHealRateIncreaseEachLevel * static_cast<float>(level);
}

float BaseSkillBuff::GetMAtkHealRate(int level) const {
    return mAtkHealRate + mAtkHealRateIncreaseEachLevel * static_cast<float>(level);
}

CalculationAttributes BaseSkillBuff::GetAttributes(int level) const {
    return attributes + attributesIncreaseEachLevel * static_cast<float>(level);
}

bool BaseSkillBuff::RandomToApply(int level, engine::RandomGenerator& random) const {
    return random.Value() < GetApplyChance(level);
}

// Fractions add up across levels before they are cut: 1 turn with 0.4 per level stays 1 at level 2
// (0.8) and becomes 2 at level 3 (1.2).
int SkillBuff::GetApplyTurns(int level) const {
    return SaturateToInt(static_cast<long long>(applyTurns) +
                         TruncateToInt(applyTurnsIncreaseEachLevel * static_cast<float>(level)));
}

}  // namespace vantorra::data
