// What the chosen action would take off a target, shown on the foe while the player picks one:
// the strikes the action makes on it (the normal attack's one, or a skill's attack entries with
// their scopes) summed over the hit ranges of HitRoll.h, with the attacker's and the target's
// totals as they are now. Only a landed hit counts; a miss deals nothing and a block less.
#pragma once

#include <cstddef>
#include <vector>

#include "battle/HitRoll.h"
#include "data/Skill.h"

namespace vantorra::battle {

class CharacterEntity;

// How many random strikes an attack entry makes among `foes` living foes, and whether it strikes
// the action target first (CharacterEntity's skill attack routine).
int RandomStrikeCount(data::AttackScope scope, std::size_t foes);
bool StrikesSelectedTarget(data::AttackScope scope);

// One strike kind on the target: `sure` strikes land on it for certain (when they hit), `maybe`
// more may, by the random picks.
struct StrikePlan {
    Strike strike;
    int sure = 0;
    int maybe = 0;
};

struct DamageRange {
    bool deals = false;
    // Plain hits (neither critical nor blocked): the least of the sure strikes, the most of all.
    int min = 0, max = 0;
    bool canCritical = false;
    // With every strike critical.
    int criticalMax = 0;
};

DamageRange SumStrikes(const std::vector<StrikePlan>& plans,
                       const data::CalculationAttributes& target, float minVary, float maxVary);

// The strikes of `attacker`'s chosen action on `target` (none on an ally or for a skill without
// attacks).
std::vector<StrikePlan> PlanStrikes(const CharacterEntity& attacker, const CharacterEntity& target);
// The two together, with the content's vary range.
DamageRange PreviewDamage(const CharacterEntity& attacker, const CharacterEntity& target);

}  // namespace vantorra::battle
