// Reading attack and cast animations and skills (the "attackAnimations", "castAnimations" and
// "skills" sections).
#include "data/loader/PackBuilder.h"

namespace vantorra::data::loader {

namespace {

const EnumNames<AnimationDataType> kAnimationTypes = {
    {"ChangeAnimationByState", AnimationDataType::ChangeAnimationByState},
    {"ChangeAnimationByClip", AnimationDataType::ChangeAnimationByClip},
};

const EnumNames<SkillUsageScope> kUsageScopes = {
    {"Self", SkillUsageScope::Self},
    {"Ally", SkillUsageScope::Ally},
    {"Enemy", SkillUsageScope::Enemy},
    {"All", SkillUsageScope::All},
};

const EnumNames<AttackScope> kAttackScopes = {
    {"SelectedTarget", AttackScope::SelectedTarget},
    {"SelectedAndOneRandomTargets", AttackScope::SelectedAndOneRandomTargets},
    {"SelectedAndTwoRandomTargets", AttackScope::SelectedAndTwoRandomTargets},
    {"SelectedAndThreeRandomTargets", AttackScope::SelectedAndThreeRandomTargets},
    {"OneRandomEnemy", AttackScope::OneRandomEnemy},
    {"TwoRandomEnemies", AttackScope::TwoRandomEnemies},
    {"ThreeRandomEnemies", AttackScope::ThreeRandomEnemies},
    {"FourRandomEnemies", AttackScope::FourRandomEnemies},
    {"AllEnemies", AttackScope::AllEnemies},
};

const EnumNames<BuffScope> kBuffScopes = {
    {"Self", BuffScope::Self},
    {"SelectedTarget", BuffScope::SelectedTarget},
    {"SelectedAndOneRandomTargets", BuffScope::SelectedAndOneRandomTargets},
    {"SelectedAndTwoRandomTargets", BuffScope::SelectedAndTwoRandomTargets},
    {"SelectedAndThreeRandomTargets", BuffScope::SelectedAndThreeRandomTargets},
    {"OneRandomAlly", BuffScope::OneRandomAlly},
    {"TwoRandomAllies", BuffScope::TwoRandomAllies},
    {"ThreeRandomAllies", BuffScope::ThreeRandomAllies},
    {"FourRandomAllies", BuffScope::FourRandomAllies},
    {"AllAllies", BuffScope::AllAllies},
    {"OneRandomEnemy", BuffScope::OneRandomEnemy},
    {"TwoRandomEnemies", BuffScope::TwoRandomEnemies},
    {"ThreeRandomEnemies", BuffScope::ThreeRandomEnemies},
    {"FourRandomEnemies", BuffScope::FourRandomEnemies},
    {"AllEnemies", BuffScope::AllEnemies},
    {"All", BuffScope::All},
};

const EnumNames<BuffType> kBuffTypes = {{"Buff", BuffType::Buff}, {"Nerf", BuffType::Nerf}};

// Reads the fields that attack and cast animations share. It takes the caller's reader instead of
// the node, so the shared fields and the caller's own are read through the same ObjectReader.
void ReadAnimationBase(ObjectReader& reader, AnimationData& animation) {
    reader.Skip("id");
    reader.Enum("type", animation.type, kAnimationTypes);
    reader.Int("animationActionState", animation.animationActionState);
    reader.Float("animationDuration", animation.animationDuration, 0, 3600,
                 "a duration is 0 to 3600 seconds");
    // A clip is {"id": name, "length": seconds}: its length must be known before any clip loads.
    const Node clip = reader.Field("animationClip");
    // The clip has a reader of its own because its "id" and "length" sit one level deeper. When
    // there is no usable clip object, the clip keeps its default id and length.
    ObjectReader clipReader(clip);
    if (clipReader.Valid()) {
        clipReader.Text("id", animation.animationClip.id);
        clipReader.Float("length", animation.animationClip.length, 0, 3600,
                         "a clip is 0 to 3600 seconds long");
    }
}

// Tests by the order of the enum, not by name: each value up to SelectedAndThreeRandomTargets
// counts as aimed at the chosen target. A new scope placed before that value would count too, so
// one that picks its own receivers must come after it.
bool TargetsSelected(AttackScope scope) {
    return scope <= AttackScope::SelectedAndThreeRandomTargets;
}

// Unlike attack scopes, buff scopes need a lower bound as well, so that a value ordered before
// SelectedTarget does not count as aimed at the target.
bool TargetsSelected(BuffScope scope) {
    return scope >= BuffScope::SelectedTarget && scope <= BuffScope::SelectedAndThreeRandomTargets;
}

// On an Enemy skill the chosen target and its side are foes, as are the random enemies.
bool ReachesFoesOfEnemySkill(BuffScope scope) {
    // The second range relies on the enum keeping the enemy scopes side by side, from
    // OneRandomEnemy to AllEnemies. A scope added between them is taken as reaching foes.
    return TargetsSelected(scope) ||
           (scope >= BuffScope::OneRandomEnemy && scope <= BuffScope::AllEnemies);
}

// In battle every skill stands at level 1, and a level never goes below it: with nothing to
// grow from, a chance of 0 at level 1 stays 0 for good.
bool NeverApplies(const SkillBuff& buff) {
    // Any positive growth makes this false, whatever the chance at level 1: a chance of 0 growing
    // by 0.05 passes, while 0 with a growth of 0 or below is caught.
    return buff.applyChanceIncreaseEachLevel <= 0 && buff.GetApplyChance(1) <= 0;
}

// The two rates are looked at apart, not summed: one of 0.5 beside one of -0.5 still counts as
// healing. Rates of 0 or below do not count.
bool Heals(const SkillBuff& buff) {
    return buff.GetPAtkHealRate(1) > 0 || buff.GetMAtkHealRate(1) > 0;
}

}  // namespace

// Reads the shared fields first, then those of an attack. The reads only store values, and the
// last call works on the filled animation.
void PackBuilder::ReadAttackAnimation(const Node& node, AttackAnimationData& animation) {
    ObjectReader reader(node);
    ReadAnimationBase(reader, animation);
    reader.Float("hitDuration", animation.hitDuration, 0, 3600, "a duration cannot be negative");
    reader.Float("hitDurationRate", animation.hitDurationRate, 0, 1,
                 "a part of the animation is between 0 and 1");
    reader.Asset("damage", animation.damage);
    reader.Bool("isRangeAttack", animation.isRangeAttack);
    // This has to stay after the reads above, so that it works on the durations and the rate of
    // the pack and not on the defaults.
    animation.SetHitDurationRate();
}

void PackBuilder::ReadCastAnimation(const Node& node, SkillCastAnimationData& animation) {
    ObjectReader reader(node);
    ReadAnimationBase(reader, animation);
    reader.Effects("castEffects", animation.castEffects);
    reader.Bool("castAtMapCenter", animation.castAtMapCenter);
}

// Fills one skill: its own fields, then the attacks, then the buffs, and last the checks that need
// both lists. The warnings given here do not drop anything: an attack or a buff that is warned
// about is still added to the skill. The usage scope must be read before the lists, because the
// checks on each attack and buff depend on it.
void PackBuilder::ReadSkill(const Node& node, Skill& skill) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(skill.title, skill.description);
    reader.Icon("icon", skill.icon);
    // The animation is named by id in the pack and held as a reference, so what is stored here is
    // what RefCastAnimation finds for that id.
    skill.castAnimation = RefCastAnimation(reader.Field("castAnimation"));
    reader.Enum("usageScope", skill.usageScope, kUsageScopes);
    reader.Int("coolDownTurns", skill.coolDownTurns, 0, INT_MAX, "a cooldown cannot be negative");
    reader.Float("coolDownIncreaseEachLevel", skill.coolDownIncreaseEachLevel);
    // A skill used automatically with the Self or All usage has no action target; attacks and
    // buffs that need one would then find none.
    const bool noAutoTarget =
        skill.usageScope == SkillUsageScope::Self || skill.usageScope == SkillUsageScope::All;

    // The nodes are kept in a variable because the Ally check at the end goes back to them to
    // place its warnings, after the buffs are known.
    const std::vector<Node> attackEntries = reader.Field("attacks").Entries();
    for (const Node& entry : attackEntries) {
        ObjectReader attackReader(entry);
        if (!attackReader.Valid()) continue;
        SkillAttack attack;
        attackReader.Enum("attackScope", attack.attackScope, kAttackScopes);
        attack.attackAnimation = RefAttackAnimation(attackReader.Field("attackAnimation"));
        const Node damageNode = attackReader.Field("attackDamage");
        // Damage is an object inside the attack. If it is absent or unusable, the attack is still
        // added, with the default damage values.
        ObjectReader damage(damageNode);
        if (damage.Valid()) {
            SkillAttackDamage& d = attack.attackDamage;
            damage.Float("fixDamage", d.fixDamage);
            damage.Float("fixDamageIncreaseEachLevel", d.fixDamageIncreaseEachLevel);
            damage.Float("pAtkDamageRate", d.pAtkDamageRate);
            damage.Float("pAtkDamageRateIncreaseEachLevel", d.pAtkDamageRateIncreaseEachLevel);
            damage.Float("mAtkDamageRate", d.mAtkDamageRate);
            damage.Float("mAtkDamageRateIncreaseEachLevel", d.mAtkDamageRateIncreaseEachLevel);
            // A count of 0 is accepted, and only the lower end is limited. The damage amounts and
            // rates above have no range, so negative ones pass as well.
            damage.Int("hitCount", d.hitCount, 0, INT_MAX, "a hit count cannot be negative");
        }
        // Uses the scope as it stands after reading, so an attack that leaves out "attackScope" is
        // judged by the default. For example, a Self skill with SelectedTarget is warned about,
        // and one with AllEnemies is not.
        if (noAutoTarget && TargetsSelected(attack.attackScope)) {
            attackReader.Field("attackScope")
                .Warning(
                    "a Self or All skill has no target when used automatically; strike "
                    "random or all enemies instead");
        }
        skill.attacks.push_back(attack);
    }

    for (const Node& entry : reader.Field("buffs").Entries()) {
        ObjectReader buffReader(entry);
        if (!buffReader.Valid()) continue;
        SkillBuff buff;
        buffReader.Icon("icon", buff.icon);
        buffReader.Enum("type", buff.type, kBuffTypes);
        buffReader.Effects("buffEffects", buff.buffEffects);
        // Only the chance itself is held between 0 and 1. Its growth on the next line has no range
        // and may be negative, which is why NeverApplies treats a growth below 0 like no growth.
        buffReader.Float("applyChance", buff.applyChance, 0, 1, "a chance is between 0 and 1");
        buffReader.Float("applyChanceIncreaseEachLevel", buff.applyChanceIncreaseEachLevel);
        buffReader.Stats("attributes", buff.attributes);
        buffReader.Stats("attributesIncreaseEachLevel", buff.attributesIncreaseEachLevel);
        buffReader.Float("pAtkHealRate", buff.pAtkHealRate);
        buffReader.Float("pAtkHealRateIncreaseEachLevel", buff.pAtkHealRateIncreaseEachLevel);
        buffReader.Float("mAtkHealRate", buff.mAtkHealRate);
        buffReader.Float("mAtkHealRateIncreaseEachLevel", buff.mAtkHealRateIncreaseEachLevel);
        // A negative count clears every buff (or nerf) the receiver has.
        buffReader.Int("clearBuffs", buff.clearBuffs);
        // Counts as clearBuffs does, with the same meaning for a negative number.
        buffReader.Int("clearNerfs", buff.clearNerfs);
        buffReader.Bool("isStun", buff.isStun);
        buffReader.Float("threat", buff.threat, 0, 1e6, "a threat is between 0 and 1000000");
        buffReader.Enum("buffScope", buff.buffScope, kBuffScopes);
        // 0 turns is an instant heal or hit that is not kept; fewer makes no sense.
        buffReader.Int("applyTurns", buff.applyTurns, 0, INT_MAX, "turns cannot be negative");
        buffReader.Float("applyTurnsIncreaseEachLevel", buff.applyTurnsIncreaseEachLevel);
        // The same test as for attacks, with the overload for buff scopes. Self is not counted as
        // needing a target, so a Self skill may give its user a buff without a warning.
        if (noAutoTarget && TargetsSelected(buff.buffScope)) {
            buffReader.Field("buffScope")
                .Warning(
                    "a Self or All skill has no target when used automatically; use Self, "
                    "random or all receivers instead");
        }
        // Must come after both the chance and its growth are read, since either alone says too
        // little.
        if (NeverApplies(buff)) {
            // The warning points at the field when the author wrote one, and at the whole buff
            // when the chance was left out, as there is then no field to point at.
            const Node chance = buffReader.Field("applyChance");
            (chance.Present() ? chance : entry)
                .Warning(
                    "the buff can never apply: its applyChance is 0 at every level (1 "
                    "applies it every time)");
        }
        // Needs the usage scope, the heal rates and the buff scope all at once, so it stands after
        // the reads. On an Enemy skill, a heal rate of 0.3 without growth and the scope AllEnemies
        // is warned about. The same rate with Self, or a rate of -0.3 with AllEnemies, is not.
        if (skill.usageScope == SkillUsageScope::Enemy && Heals(buff) &&
            ReachesFoesOfEnemySkill(buff.buffScope)) {
            const Node scope = buffReader.Field("buffScope");
            (scope.Present() ? scope : entry)
                .Warning(
                    "an Enemy skill's buff that heals reaches foes and heals them; give it "
                    "the Self or an allies' buffScope, or make the rates negative to poison");
        }
        skill.buffs.push_back(buff);
    }

    const Node usage = reader.Field("usageScope");
    // At most one of the three cases runs, and their order matters. The empty skill is taken
    // first, so the second case can rely on an Ally skill without buffs having at least one
    // attack. An Ally skill with both reaches the third case, where each attack is looked at by
    // itself.
    if (skill.attacks.empty() && skill.buffs.empty()) {
        node.Warning("the skill has no attack and no buff: using it does nothing");
    } else if (skill.usageScope == SkillUsageScope::Ally && skill.buffs.empty()) {
        usage.Warning(
            "an Ally skill is aimed at a friend, yet it only strikes (attacks and no "
            "buff); make it an Enemy skill, or give it a buff for its target");
    } else if (skill.usageScope == SkillUsageScope::Ally) {
        // An attack strikes the action target first, and an Ally skill's target is a friend.
        for (size_t i = 0; i < attackEntries.size() && i < skill.attacks.size(); ++i) {
            // Attacks on random or all enemies do not touch the friend the skill is aimed at, so
            // they are passed over.
            if (!TargetsSelected(skill.attacks[i].attackScope)) continue;
            // The field may have been left out and the default scope used. The warning then goes
            // to the attack as a whole.
            const Node scope = attackEntries[i].Child("attackScope");
            (scope.Present() ? scope : attackEntries[i])
                .Warning(
                    "an Ally skill's target is a friend, and this attack strikes it; strike "
                    "random or all enemies instead");
        }
    }
}

}  // namespace vantorra::data::loader
