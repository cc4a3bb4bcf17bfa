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

void ReadAnimationBase(ObjectReader& reader, AnimationData& animation) {
    reader.Skip("id");
    reader.Enum("type", animation.type, kAnimationTypes);
    reader.Int("animationActionState", animation.animationActionState);
    reader.Float("animationDuration", animation.animationDuration, 0, 3600,
                 "a duration is 0 to 3600 seconds");
    // A clip is {"id": name, "length": seconds}: its length must be known before any clip loads.
    const Node clip = reader.Field("animationClip");
    ObjectReader clipReader(clip);
    if (clipReader.Valid()) {
        clipReader.Text("id", animation.animationClip.id);
        clipReader.Float("length", animation.animationClip.length, 0, 3600,
                         "a clip is 0 to 3600 seconds long");
    }
}

bool TargetsSelected(AttackScope scope) {
    return scope <= AttackScope::SelectedAndThreeRandomTargets;
}

bool TargetsSelected(BuffScope scope) {
    return scope >= BuffScope::SelectedTarget && scope <= BuffScope::SelectedAndThreeRandomTargets;
}

}  // namespace

void PackBuilder::ReadAttackAnimation(const Node& node, AttackAnimationData& animation) {
    ObjectReader reader(node);
    ReadAnimationBase(reader, animation);
    reader.Float("hitDuration", animation.hitDuration, 0, 3600, "a duration cannot be negative");
    reader.Float("hitDurationRate", animation.hitDurationRate, 0, 1,
                 "a part of the animation is between 0 and 1");
    reader.Asset("damage", animation.damage);
    reader.Bool("isRangeAttack", animation.isRangeAttack);
    animation.SetHitDurationRate();
}

void PackBuilder::ReadCastAnimation(const Node& node, SkillCastAnimationData& animation) {
    ObjectReader reader(node);
    ReadAnimationBase(reader, animation);
    reader.Effects("castEffects", animation.castEffects);
    reader.Bool("castAtMapCenter", animation.castAtMapCenter);
}

void PackBuilder::ReadSkill(const Node& node, Skill& skill) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(skill.title, skill.description);
    reader.Icon("icon", skill.icon);
    skill.castAnimation = RefCastAnimation(reader.Field("castAnimation"));
    reader.Enum("usageScope", skill.usageScope, kUsageScopes);
    reader.Int("coolDownTurns", skill.coolDownTurns, 0, INT_MAX, "a cooldown cannot be negative");
    reader.Float("coolDownIncreaseEachLevel", skill.coolDownIncreaseEachLevel);
    // A skill used automatically with the Self or All usage has no action target; attacks and
    // buffs that need one would then find none.
    const bool noAutoTarget =
        skill.usageScope == SkillUsageScope::Self || skill.usageScope == SkillUsageScope::All;

    for (const Node& entry : reader.Field("attacks").Entries()) {
        ObjectReader attackReader(entry);
        if (!attackReader.Valid()) continue;
        SkillAttack attack;
        attackReader.Enum("attackScope", attack.attackScope, kAttackScopes);
        attack.attackAnimation = RefAttackAnimation(attackReader.Field("attackAnimation"));
        const Node damageNode = attackReader.Field("attackDamage");
        ObjectReader damage(damageNode);
        if (damage.Valid()) {
            SkillAttackDamage& d = attack.attackDamage;
            damage.Float("fixDamage", d.fixDamage);
            damage.Float("fixDamageIncreaseEachLevel", d.fixDamageIncreaseEachLevel);
            damage.Float("pAtkDamageRate", d.pAtkDamageRate);
            damage.Float("pAtkDamageRateIncreaseEachLevel", d.pAtkDamageRateIncreaseEachLevel);
            damage.Float("mAtkDamageRate", d.mAtkDamageRate);
            damage.Float("mAtkDamageRateIncreaseEachLevel", d.mAtkDamageRateIncreaseEachLevel);
            damage.Int("hitCount", d.hitCount, 0, INT_MAX, "a hit count cannot be negative");
        }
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
        buffReader.Int("clearNerfs", buff.clearNerfs);
        buffReader.Bool("isStun", buff.isStun);
        buffReader.Float("threat", buff.threat, 0, 1e6, "a threat is between 0 and 1000000");
        buffReader.Enum("buffScope", buff.buffScope, kBuffScopes);
        // 0 turns is an instant heal or hit that is not kept; fewer makes no sense.
        buffReader.Int("applyTurns", buff.applyTurns, 0, INT_MAX, "turns cannot be negative");
        buffReader.Float("applyTurnsIncreaseEachLevel", buff.applyTurnsIncreaseEachLevel);
        if (noAutoTarget && TargetsSelected(buff.buffScope)) {
            buffReader.Field("buffScope")
                .Warning(
                    "a Self or All skill has no target when used automatically; use Self, "
                    "random or all receivers instead");
        }
        skill.buffs.push_back(buff);
    }
}

}  // namespace vantorra::data::loader
