// Buff instances: id, attributes at level, heal per tick, duration and effects.
#include "battle/CharacterBuff.h"

#include <cmath>

#include "battle/BaseCharacterEntity.h"
#include "battle/BattleEvents.h"
#include "battle/GameEffect.h"
#include "data/Attribute.h"
#include "data/Skill.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

BaseCharacterBuff::BaseCharacterBuff(int level, const data::BaseSkill* skill, int buffIndex,
                                     BaseCharacterEntity* giver, BaseCharacterEntity* receiver)
    : giver_(giver), receiver_(receiver), level_(level), skill_(skill), buffIndex_(buffIndex) {
    if (skill_ != nullptr) {
        id_ = skill_->Id() + "_" + std::to_string(buffIndex_);
        buffs_ = skill_->GetBuffs();
    }
}

BaseCharacterEntity* BaseCharacterBuff::Giver() const {
    return giver_.Get();
}
BaseCharacterEntity* BaseCharacterBuff::Receiver() const {
    return receiver_.Get();
}

const data::BaseSkillBuff* BaseCharacterBuff::Buff() const {
    if (buffIndex_ < 0 || buffIndex_ >= static_cast<int>(buffs_.size())) return nullptr;
    return buffs_[static_cast<size_t>(buffIndex_)];
}

data::CalculationAttributes BaseCharacterBuff::Attributes() const {
    const data::BaseSkillBuff* buff = Buff();
    return buff != nullptr ? buff->GetAttributes(level_) : data::CalculationAttributes{};
}

float BaseCharacterBuff::PAtkHealRate() const {
    const data::BaseSkillBuff* buff = Buff();
    return buff != nullptr ? buff->GetPAtkHealRate(level_) : 0.0f;
}

float BaseCharacterBuff::MAtkHealRate() const {
    const data::BaseSkillBuff* buff = Buff();
    return buff != nullptr ? buff->GetMAtkHealRate(level_) : 0.0f;
}

void BaseCharacterBuff::BuffRemove() {
    DestroyEffects(effects_);
}

CharacterBuff::CharacterBuff(int level, const data::BaseSkill* skill, int buffIndex,
                             BaseCharacterEntity* giver, BaseCharacterEntity* receiver)
    : BaseCharacterBuff(level, skill, buffIndex, giver, receiver) {
    const data::BaseSkillBuff* buff = Buff();
    if (buff != nullptr && receiver != nullptr && !buff->buffEffects.Empty()) {
        effects_ = InstantiateCharacterEffects(buff->buffEffects, *receiver);
    }
    // The heal follows the giver's own item at its level: equipment and buffs do not count.
    data::CalculationAttributes giverAttributes;
    if (giver != nullptr && giver->Item() != nullptr) {
        giverAttributes = giver->Item()->Attributes().value_or(data::CalculationAttributes{});
    }
    const float pRate = PAtkHealRate();
    const float mRate = MAtkHealRate();
    // Each part saturates, and so does their sum: a rate of 1e30 heals as much as an int holds.
    long long heal = healAmount_;
    if (pRate != 0) heal += data::CeilToInt(pRate * giverAttributes.pAtk);
    if (mRate != 0) heal += data::CeilToInt(mRate * giverAttributes.mAtk);
    healAmount_ = data::SaturateToInt(heal);
    ApplyHeal();
}

const data::SkillBuff* CharacterBuff::CastedBuff() const {
    return dynamic_cast<const data::SkillBuff*>(Buff());
}

int CharacterBuff::ApplyTurns() const {
    const data::SkillBuff* buff = CastedBuff();
    return buff != nullptr ? buff->GetApplyTurns(Level()) : 0;
}

void CharacterBuff::ApplyHeal() {
    if (healAmount_ == 0) return;
    BaseCharacterEntity* receiver = Receiver();
    if (receiver == nullptr) return;
    // Told before the hp changes, so that a poison tick reads before the death it causes.
    BattleEvents::Emit([&](BattleObserver& o) { o.OnBuffTick(*this, healAmount_); });
    // A deadly poison removes this buff from its receiver, which keeps it alive until the tick
    // is over (BaseCharacterEntity's retired buffs).
    receiver->SetHp(receiver->Hp() + static_cast<float>(healAmount_));
}

void CharacterBuff::IncreaseTurnsCount() {
    if (turnsCount_ < ApplyTurns()) {
        ApplyHeal();
        ++turnsCount_;
    }
}

float CharacterBuff::GetRemainsDurationRate() const {
    const int turns = ApplyTurns();
    // Buffs of no duration are never kept, but a view asking about one must not divide by 0.
    if (turns <= 0) return 1.0f;
    return static_cast<float>(turnsCount_) / static_cast<float>(turns);
}

float CharacterBuff::GetRemainsDuration() const {
    return static_cast<float>(ApplyTurns() - turnsCount_);
}

}  // namespace vantorra::battle
