// Level-scaled numbers of skills and their attacks.
#include "data/Skill.h"

#include "data/AnimationData.h"
#include "data/Attribute.h"
#include "data/JsonForm.h"

namespace vantorra::data {

// The level is multiplied as it stands, not level - 1, so level 1 already carries one increase:
// fixDamage 10 with 2 per level gives 12 at level 1, and the bare 10 only at level 0. The two rate
// getters below count levels the same way.
float SkillAttackDamage::GetFixDamage(int level) const {
    return fixDamage + fixDamageIncreaseEachLevel * static_cast<float>(level);
}

float SkillAttackDamage::GetPAtkDamageRate(int level) const {
    return pAtkDamageRate + pAtkDamageRateIncreaseEachLevel * static_cast<float>(level);
}

float SkillAttackDamage::GetMAtkDamageRate(int level) const {
    return mAtkDamageRate + mAtkDamageRateIncreaseEachLevel * static_cast<float>(level);
}

// Lists every entry in the order of `buffs`, without filtering, because the index identifies a
// buff in battle. The pointers refer to elements of this skill's own vector, so they hold only
// while the skill lives and `buffs` is not changed.
std::vector<const BaseSkillBuff*> Skill::GetBuffs() const {
    std::vector<const BaseSkillBuff*> list;
    list.reserve(buffs.size());
    for (const SkillBuff& buff : buffs) list.push_back(&buff);
    return list;
}

int Skill::GetCoolDownTurns(int level) const {
    return SaturateToInt(static_cast<long long>(coolDownTurns) +
                         TruncateToInt(coolDownIncreaseEachLevel * static_cast<float>(level)));
}

namespace {
std::string EffectsJson(const CharacterEffectData& effects) {
    return JsonObject()
        .Text("bodyEffect", effects.bodyEffect.id)
        .Text("floorEffect", effects.floorEffect.id)
        .Str();
}

// Base values and increases are written separately, so the form holds for any level. The damage
// fields sit flat beside the scope instead of in an object of their own, and an attack without an
// animation writes an empty id.
std::string AttackJson(const SkillAttack& attack) {
    const SkillAttackDamage& damage = attack.attackDamage;
    return JsonObject()
        .Int("attackScope", static_cast<int>(attack.attackScope))
        .Text("attackAnimation",
              attack.attackAnimation != nullptr ? attack.attackAnimation->Id() : "")
        .Float("fixDamage", damage.fixDamage)
        .Float("fixDamageIncreaseEachLevel", damage.fixDamageIncreaseEachLevel)
        .Float("pAtkDamageRate", damage.pAtkDamageRate)
        .Float("pAtkDamageRateIncreaseEachLevel", damage.pAtkDamageRateIncreaseEachLevel)
        .Float("mAtkDamageRate", damage.mAtkDamageRate)
        .Float("mAtkDamageRateIncreaseEachLevel", damage.mAtkDamageRateIncreaseEachLevel)
        .Int("hitCount", damage.hitCount)
        .Str();
}

// The attribute sets and effects are already JSON text when they arrive here, so they go in
// through Raw; the scopes and types go in as their enum numbers, which makes those numbers part of
// the exported form.
std::string BuffJson(const SkillBuff& buff) {
    return JsonObject()
        .Int("type", static_cast<int>(buff.type))
        .Int("buffScope", static_cast<int>(buff.buffScope))
        .Int("applyTurns", buff.applyTurns)
        .Float("applyTurnsIncreaseEachLevel", buff.applyTurnsIncreaseEachLevel)
        .Float("applyChance", buff.applyChance)
        .Float("applyChanceIncreaseEachLevel", buff.applyChanceIncreaseEachLevel)
        .Raw("attributes", buff.attributes.ToJson())
        .Raw("attributesIncreaseEachLevel", buff.attributesIncreaseEachLevel.ToJson())
        .Float("pAtkHealRate", buff.pAtkHealRate)
        .Float("pAtkHealRateIncreaseEachLevel", buff.pAtkHealRateIncreaseEachLevel)
        .Float("mAtkHealRate", buff.mAtkHealRate)
        .Float("mAtkHealRateIncreaseEachLevel", buff.mAtkHealRateIncreaseEachLevel)
        .Int("clearBuffs", buff.clearBuffs)
        .Int("clearNerfs", buff.clearNerfs)
        .Bool("isStun", buff.isStun)
        .Raw("buffEffects", EffectsJson(buff.buffEffects))
        .Str();
}
}  // namespace

std::string Skill::ToJson() const {
    // Attacks and buffs are turned into text first, in authored order, because the object below
    // takes each list as one finished piece of JSON.
    std::vector<std::string> attackForms;
    for (const SkillAttack& attack : attacks) attackForms.push_back(AttackJson(attack));
    std::vector<std::string> buffForms;
    for (const SkillBuff& buff : buffs) buffForms.push_back(BuffJson(buff));
    return JsonObject()
        .Text("id", Id())
        .Int("usageScope", static_cast<int>(usageScope))
        .Int("coolDownTurns", coolDownTurns)
        .Float("coolDownIncreaseEachLevel", coolDownIncreaseEachLevel)
        .Text("castAnimation", castAnimation != nullptr ? castAnimation->Id() : "")
        .Raw("attacks", JsonList(attackForms))
        .Raw("buffs", JsonList(buffForms))
        .Str();
}

}  // namespace vantorra::data
