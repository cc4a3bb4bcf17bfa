// The hit roll; see HitRoll.h.
#include "battle/HitRoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Attribute.h"

namespace vantorra::battle {

HitOutcome RollHit(const Strike& strike, const data::CalculationAttributes& target, float minVary,
                   float maxVary, engine::RandomGenerator& random) {
    const float physical = std::max(static_cast<float>(strike.pAtk) - target.pDef, 0.0f);
    const float magical = std::max(static_cast<float>(strike.mAtk) - target.mDef, 0.0f);
    float damage = physical + magical;
    const float vary = random.Range(minVary, maxVary);
    // Every step stays in floating point and the amount saturates into the int range at the end:
    // a plain cast of a damage beyond it is undefined and came out as a heal of -2147483648.
    damage = damage + static_cast<float>(static_cast<long long>(data::CeilToInt(damage * vary)) +
                                         strike.fixDamage);

    HitOutcome outcome;
    if (random.Value() <= strike.critChance) {
        damage = std::ceil(damage * strike.critDamageRate);
        outcome.isCritical = true;
    }
    if (random.Value() <= target.blockChance) {
        // A rate of 0 or below would divide by zero or turn the hit into a heal; count it as 1.
        const float rate = target.blockDamageRate > 0 ? target.blockDamageRate : 1.0f;
        damage = std::ceil(damage / rate);
        outcome.isBlocked = true;
    }
    float chance = 0;
    if (strike.acc >= 1) {
        chance = target.eva != 0 ? static_cast<float>(strike.acc) / target.eva
                                 : std::numeric_limits<float>::infinity();
    }
    outcome.isHit = chance >= 0 && random.Value() <= chance;
    outcome.damage = data::TruncateToInt(damage);
    return outcome;
}

}  // namespace vantorra::battle
