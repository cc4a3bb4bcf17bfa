// The damage preview of the chosen action; see DamagePreview.h.
#include "battle/DamagePreview.h"

#include "battle/BattleTactics.h"

#include <algorithm>

#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/GamePlayManager.h"
#include "data/Attribute.h"
#include "data/GameDatabase.h"

namespace vantorra::battle {

// Counts only the random strikes; the one on the selected target is left to StrikesSelectedTarget.
int RandomStrikeCount(data::AttackScope scope, std::size_t foes) {
    using S = data::AttackScope;
    switch (scope) {
        case S::SelectedTarget:
            return 0;
        case S::SelectedAndOneRandomTargets:
        case S::OneRandomEnemy:
            return 1;
        case S::SelectedAndTwoRandomTargets:
        case S::TwoRandomEnemies:
            return 2;
        case S::SelectedAndThreeRandomTargets:
        case S::ThreeRandomEnemies:
            return 3;
        case S::FourRandomEnemies:
            return 4;
        case S::AllEnemies:
            // Returning the full number of foes makes PlanStrikes treat the strike as sure for
            // each of them.
            return static_cast<int>(foes);
    }
    // Reached only by a value outside the listed scopes, which adds no random strike.
    return 0;
}

bool StrikesSelectedTarget(data::AttackScope scope) {
    // Goes by the numeric values of AttackScope: 0 to 3 strike the selected target. Renumbering
    // the scopes would change the result here without a compile error.
    return static_cast<int>(scope) >= 0 && static_cast<int>(scope) <= 3;
}

// The minimum adds up only sure strikes, the maximum sure and possible ones. A sure and a possible
// strike of 10 to 12 each give 10 to 24.
DamageRange SumStrikes(const std::vector<StrikePlan>& plans,
                       const data::CalculationAttributes& target, float minVary, float maxVary) {
    DamageRange range;
    // Summed in a wider type and saturated at the end, so several large strikes cannot overflow
    // int.
    long long min = 0, max = 0, criticalMax = 0;
    for (const StrikePlan& plan : plans) {
        // A plan that cannot reach this target must not set deals or canCritical.
        if (plan.sure + plan.maybe <= 0) continue;
        const HitRange hit = HitDamageRange(plan.strike, target, minVary, maxVary);
        range.deals = true;
        range.canCritical = range.canCritical || hit.canCritical;
        const int most = plan.sure + plan.maybe;
        min += static_cast<long long>(plan.sure) * hit.plainMin;
        max += static_cast<long long>(most) * hit.plainMax;
        // Takes the larger of the two, so criticalMax never falls below the plain maximum.
        criticalMax += static_cast<long long>(most) * std::max(hit.max, hit.plainMax);
    }
    range.min = data::SaturateToInt(min);
    range.max = data::SaturateToInt(max);
    range.criticalMax = data::SaturateToInt(criticalMax);
    return range;
}

std::vector<StrikePlan> PlanStrikes(const CharacterEntity& attacker,
                                    const CharacterEntity& target) {
    std::vector<StrikePlan> plans;
    // No plans for itself or a teammate; SumStrikes then returns its default range.
    if (&attacker == &target || attacker.IsSameTeamWith(&target)) return plans;
    const data::CalculationAttributes totals = attacker.GetTotalAttributes();
    // The range shows the element advantage as the strike will meet it.
    const data::ElementRates element = ElementRatesBetween(&attacker, target);
    auto withElement = [&](Strike strike) {
        strike.damageRate = element.damageRate;
        strike.hitRate = element.hitRate;
        return strike;
    };
    if (attacker.Action() == CharacterEntity::ACTION_ATTACK) {
        // The normal attack is one sure strike with both rates 1 and no fixed damage.
        plans.push_back({withElement(StrikeFrom(totals, 1, 1, 0)), 1, 0});
        return plans;
    }
    const CharacterSkill* selected = attacker.SelectedSkill();
    const data::Skill* skill = selected != nullptr ? selected->CastedSkill() : nullptr;
    // Covers both an action that selects no skill and a skill of another kind.
    if (skill == nullptr) return plans;
    const int level = selected->Level();
    const std::size_t foes = GamePlayManager::GetFoes(&attacker).size();
    for (const data::SkillAttack& attack : skill->attacks) {
        const data::SkillAttackDamage& damage = attack.attackDamage;
        StrikePlan plan;
        plan.strike = withElement(StrikeFrom(totals, damage.GetPAtkDamageRate(level),
                                             damage.GetMAtkDamageRate(level),
                                             data::TruncateToInt(damage.GetFixDamage(level))));
        if (StrikesSelectedTarget(attack.attackScope)) plan.sure = 1;
        // Each random strike picks a different living foe: enough of them reach every foe.
        const int random = RandomStrikeCount(attack.attackScope, foes);
        // One foe takes at most one of an attack's random strikes, so the count rises by one, not
        // by random. SelectedAndTwoRandomTargets against 4 foes gives sure 1 and maybe 1; against
        // 2 foes it gives sure 2.
        if (random > 0 && static_cast<std::size_t>(random) >= foes)
            ++plan.sure;
        else if (random > 0)
            ++plan.maybe;
        plans.push_back(plan);
    }
    return plans;
}

DamageRange PreviewDamage(const CharacterEntity& attacker, const CharacterEntity& target) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    const float minVary = database != nullptr ? database->minAtkVaryRate : 0.0f;
    const float maxVary = database != nullptr ? database->maxAtkVaryRate : 0.0f;
    // Works on ranges and is given no random generator, unlike ReceiveDamage, which passes the
    // battle's generator to its roll.
    return SumStrikes(PlanStrikes(attacker, target), target.GetTotalAttributes(), minVary, maxVary);
}

}  // namespace vantorra::battle
