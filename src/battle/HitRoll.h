// The hit roll: whether a strike hits, is critical or blocked, and for how much, from the
// attacker's strike numbers, the target's total attributes and a generator. No scene is needed;
// CharacterEntity::ReceiveDamage applies the outcome (hp, combat text, hurt animation).
#pragma once

#include "data/CalculationAttributes.h"
#include "engine/Random.h"

namespace vantorra::battle {

// What the attacker brings, worked out from its totals by CharacterEntity::Attack.
struct Strike {
    int pAtk = 0;
    int mAtk = 0;
    int acc = 0;
    float critChance = 0;
    float critDamageRate = 0;
    int fixDamage = 0;
    // The element advantage of the attacker over the target (BattleTactics.h): 1 leaves the
    // damage and the chance to hit as they are.
    float damageRate = 1;
    float hitRate = 1;
};

// The strike of an attacker with these totals, at the rates of its attack or skill entry.
Strike StrikeFrom(const data::CalculationAttributes& attacker, float pAtkRate, float mAtkRate,
                  int fixDamage);

struct HitOutcome {
    bool isHit = false;
    bool isCritical = false;
    bool isBlocked = false;
    // The amount taken off the target's hp when it hits, saturated into the int range.
    int damage = 0;
};

// Worked example, strike pAtk 70, mAtk 40 against pDef 20, mDef 30, a vary range of 0: physical
// 50 plus magical 10 is 60; a critical (draw <= critChance) with rate 2 makes 120; a block (draw
// <= the target's blockChance) with rate 2 makes 60; the hit lands when a third draw is within
// acc / eva. The draws are always made in this order, vary, critical, block, hit, four in all,
// also for a miss, so the sequence of a battle does not depend on who hits.
HitOutcome RollHit(const Strike& strike, const data::CalculationAttributes& target, float minVary,
                   float maxVary, engine::RandomGenerator& random);

// What one strike deals when it lands, worked out by the same steps as RollHit at the two ends of
// the vary range. `plain*` is a hit that is neither critical nor blocked; `min` and `max` take in
// the critical and the block as well, when the strike can crit (critChance > 0) and the target
// can block (blockChance > 0). Worked example, the strike above with vary 0 to 0.1: plain 60 to
// 66; a critical with rate 2 makes at most 132.
struct HitRange {
    int plainMin = 0, plainMax = 0;
    int min = 0, max = 0;
    bool canCritical = false, canBlock = false;
};
HitRange HitDamageRange(const Strike& strike, const data::CalculationAttributes& target,
                        float minVary, float maxVary);

}  // namespace vantorra::battle
