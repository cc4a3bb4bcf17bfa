// A buff or nerf entry of a skill as authored: chance, duration, attribute change and heal rates,
// each growing with the skill level. Ticking buffs on characters is the battle's.
#pragma once

#include "data/CalculationAttributes.h"
#include "data/PresentationRef.h"
#include "data/SkillScopes.h"

namespace vantorra::engine {
class RandomGenerator;
}

namespace vantorra::data {

struct BaseSkillBuff {
    virtual ~BaseSkillBuff() = default;

    IconRef icon;
    BuffType type = BuffType::Buff;
    CharacterEffectData buffEffects;
    float applyChance = 0;
    float applyChanceIncreaseEachLevel = 0;
    CalculationAttributes attributes;
    CalculationAttributes attributesIncreaseEachLevel;
    // Heal per tick as a fraction of the caster's attack; negative rates poison.
    float pAtkHealRate = 0;
    float pAtkHealRateIncreaseEachLevel = 0;
    float mAtkHealRate = 0;
    float mAtkHealRateIncreaseEachLevel = 0;
    // On application, the receiver loses this many of its buffs (clearBuffs) or nerfs
    // (clearNerfs), newest first; a negative number clears them all.
    int clearBuffs = 0;
    int clearNerfs = 0;
    // The receiver skips its turns while the buff lasts.
    bool isStun = false;
    // Added to the receiver's threat while the buff lasts: a taunt draws the foes' random strikes.
    float threat = 0;

    float GetApplyChance(int level) const;
    float GetPAtkHealRate(int level) const;
    float GetMAtkHealRate(int level) const;
    // attributes + attributesIncreaseEachLevel * level (flat stats of the increase round up).
    CalculationAttributes GetAttributes(int level) const;
    // A draw from `random` in [0, 1] strictly below the apply chance: a chance of 1 fails only on a draw
    // of exactly 1, a chance above 1 always applies, 0 never does.
    bool RandomToApply(int level, engine::RandomGenerator& random) const;
};

struct SkillBuff : BaseSkillBuff {
    BuffScope buffScope = BuffScope::Self;
    int applyTurns = 1;
    float applyTurnsIncreaseEachLevel = 0;

    // applyTurns + the increase times level, truncated toward zero.
    int GetApplyTurns(int level) const;
};

}  // namespace vantorra::data
