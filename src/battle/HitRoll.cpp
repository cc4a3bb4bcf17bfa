// The hit roll; see HitRoll.h.
#include "battle/HitRoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Attribute.h"

namespace vantorra::battle {

namespace {

// Physical and magical damage past the target's defences, varied and with the fixed damage.
// Every step stays in floating point and the amount saturates into the int range at the end:
// a plain cast of a damage beyond it is undefined and came out as a heal of -2147483648.
float VariedDamage(const Strike& strike, const data::CalculationAttributes& target, float vary) {
    const float physical = std::max(static_cast<float>(strike.pAtk) - target.pDef, 0.0f);
    const float magical = std::max(static_cast<float>(strike.mAtk) - target.mDef, 0.0f);
    const float damage = physical + magical;
    const float varied =
        damage + static_cast<float>(static_cast<long long>(data::CeilToInt(damage * vary)) +
                                    strike.fixDamage);
    // Rounded up as the other rates are; skipped at 1 so that a pack without elements keeps
    // its numbers to the last bit.
    return strike.damageRate != 1 ? std::ceil(varied * strike.damageRate) : varied;
}

float CriticalDamage(const Strike& strike, float damage) {
    return std::ceil(damage * strike.critDamageRate);
}

float BlockedDamage(const data::CalculationAttributes& target, float damage) {
    // A rate of 0 or below would divide by zero or turn the hit into a heal; count it as 1.
    const float rate = target.blockDamageRate > 0 ? target.blockDamageRate : 1.0f;
    return std::ceil(damage / rate);
}

}  // namespace

Strike StrikeFrom(const data::CalculationAttributes& attacker, float pAtkRate, float mAtkRate,
                  int fixDamage) {
    return Strike{data::CeilToInt(attacker.pAtk * pAtkRate), data::CeilToInt(attacker.mAtk * mAtkRate),
                  data::TruncateToInt(attacker.acc), attacker.critChance, attacker.critDamageRate,
                  fixDamage};
}

HitOutcome RollHit(const Strike& strike, const data::CalculationAttributes& target, float minVary,
                   float maxVary, engine::RandomGenerator& random) {
    float damage = VariedDamage(strike, target, random.Range(minVary, maxVary));

    HitOutcome outcome;
    if (random.Value() <= strike.critChance) {
        damage = CriticalDamage(strike, damage);
        outcome.isCritical = true;
    }
    if (random.Value() <= target.blockChance) {
        damage = BlockedDamage(target, damage);
        outcome.isBlocked = true;
    }
    float chance = 0;
    if (strike.acc >= 1) {
        chance = target.eva != 0 ? static_cast<float>(strike.acc) / target.eva
                                 : std::numeric_limits<float>::infinity();
        if (strike.hitRate != 1) chance *= strike.hitRate;
    }
    outcome.isHit = chance >= 0 && random.Value() <= chance;
    outcome.damage = data::TruncateToInt(damage);
    return outcome;
}

HitRange HitDamageRange(const Strike& strike, const data::CalculationAttributes& target,
                        float minVary, float maxVary) {
    HitRange range;
    range.canCritical = strike.critChance > 0;
    range.canBlock = target.blockChance > 0;
    bool first = true, firstPlain = true;
    // Every step is monotone in the damage, so the ends of the vary range bound every outcome.
    for (const float vary : {minVary, maxVary}) {
        for (const bool critical : {false, true}) {
            if (critical && !range.canCritical) continue;
            for (const bool blocked : {false, true}) {
                if (blocked && !range.canBlock) continue;
                float damage = VariedDamage(strike, target, vary);
                if (critical) damage = CriticalDamage(strike, damage);
                if (blocked) damage = BlockedDamage(target, damage);
                const int amount = data::TruncateToInt(damage);
                range.min = first ? amount : std::min(range.min, amount);
                range.max = first ? amount : std::max(range.max, amount);
                first = false;
                if (!critical && !blocked) {
                    range.plainMin = firstPlain ? amount : std::min(range.plainMin, amount);
                    range.plainMax = firstPlain ? amount : std::max(range.plainMax, amount);
                    firstPlain = false;
                }
            }
        }
    }
    return range;
}

}  // namespace vantorra::battle
