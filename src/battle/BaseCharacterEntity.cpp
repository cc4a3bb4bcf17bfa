// Battle characters: item and skills, totals, hp and death, buffs and their ticks, placement.
#include "battle/BaseCharacterEntity.h"

#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/CharacterBuff.h"
#include "battle/CharacterSkill.h"
#include "battle/GamePlayFormation.h"
#include "data/Attribute.h"
#include "data/CharacterItem.h"
#include "data/Skill.h"
#include "engine/animation/Animator.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

BaseCharacterEntity::~BaseCharacterEntity() = default;

BaseGamePlayFormation* BaseCharacterEntity::Formation() const {
    return formation_.Get();
}

engine::Animator* BaseCharacterEntity::GetAnimator() const {
    return animator_.Get();
}

// The animator found here serves GetAnimator and ChangeActionClip later; when none is found, the
// first returns null and the second does nothing.
void BaseCharacterEntity::Awake() {
    animator_ = Owner()->GetComponentInChildren<engine::Animator>(true);
    if (animator_ && animatorController) animator_->SetController(animatorController);
}

void BaseCharacterEntity::OnDestroy() {
    // Buff effects hang on this character's points and go with it; only the records are dropped.
    buffs_.clear();
    retiredBuffs_.clear();
}

void BaseCharacterEntity::SetItem(std::shared_ptr<player::PlayerItem> item) {
    if (item == nullptr || item == item_) return;
    const data::CharacterItem* character = item->CharacterData();
    if (character == nullptr) return;
    item_ = std::move(item);
    // Forgets the cached base attributes, so the Revive below, which goes through MaxHp, works
    // from the new item.
    baseFor_ = nullptr;
    skills_.clear();
    for (const data::BaseSkill* skill : character->skills) {
        if (skill != nullptr) skills_.push_back(NewSkill(1, skill));
    }
    // Comes last because full hp depends on the new item. Buffs still standing count toward that
    // maximum, since nothing here removes them.
    Revive();
}

const std::vector<const data::BaseAttackAnimationData*>& BaseCharacterEntity::AttackAnimations()
    const {
    // Static, so the returned reference stays valid when there is no item or no character
    // definition.
    static const std::vector<const data::BaseAttackAnimationData*> none;
    const data::CharacterItem* character = item_ != nullptr ? item_->CharacterData() : nullptr;
    return character != nullptr ? character->attackAnimations : none;
}

// Refills the cache when the record, its experience or its data id differs from the last fill. The
// equipment bonus is part of the cached value but not of this check, so the cache relies on
// equipment staying the same while the record is in use.
void BaseCharacterEntity::RefreshBaseAttributes() const {
    if (item_ == nullptr) {
        baseAttributes_ = {};
        baseFor_ = nullptr;
        return;
    }
    if (baseFor_ == item_.get() && baseExp_ == item_->Exp() && baseDataId_ == item_->DataId())
        return;
    baseAttributes_ =
        item_->Attributes().value_or(data::CalculationAttributes{}) + item_->EquipmentBonus();
    baseFor_ = item_.get();
    baseExp_ = item_->Exp();
    baseDataId_ = item_->DataId();
}

// Base attributes and every buff's attributes are added up first, and ApplyRates runs once on the
// finished sum. It is worked out on each call, so an applied or removed buff shows at once.
data::CalculationAttributes BaseCharacterEntity::GetTotalAttributes() const {
    RefreshBaseAttributes();
    data::CalculationAttributes total = baseAttributes_;
    for (const auto& [id, buff] : buffs_) total = total + buff->Attributes();
    return total.ApplyRates();
}

int BaseCharacterEntity::MaxHp() const {
    return data::TruncateToInt(GetTotalAttributes().hp);
}

// hp_ is written before Dead(), so code run by a death already sees IsAlive() as false. Dead()
// runs for any value at or below zero, but OnDeath is sent only on the step from alive to dead.
// With a maximum of 100, setting 130 leaves 100, while setting -20 leaves -20.
void BaseCharacterEntity::SetHp(float value) {
    const bool wasAlive = hp_ > 0;
    hp_ = value;
    if (value <= 0) {
        Dead();
        if (wasAlive) BattleEvents::Emit([&](BattleObserver& o) { o.OnDeath(*this); });
    }
    // Read after Dead(), so a maximum raised by buffs no longer counts once death has removed
    // them.
    const int maxHp = MaxHp();
    if (hp_ >= static_cast<float>(maxHp)) hp_ = static_cast<float>(maxHp);
}

void BaseCharacterEntity::Revive() {
    if (item_ != nullptr) SetHp(static_cast<float>(MaxHp()));
}

// An override must still remove the buffs, or they would stand on a dead character and be there
// after Revive.
void BaseCharacterEntity::Dead() {
    RemoveAllBuffs();
}

// Walks a copy of the ids, newest first, and looks each one up again, because TakeBuff changes
// buffs_ and an entry may already be gone when its turn comes.
void BaseCharacterEntity::RemoveAllBuffs() {
    std::vector<std::string> ids;
    ids.reserve(buffs_.size());
    for (const auto& entry : buffs_) ids.push_back(entry.first);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (std::unique_ptr<BaseCharacterBuff> buff = TakeBuff(*it)) {
            buff->BuffRemove();
            BattleEvents::Emit(
                [&](BattleObserver& o) { o.OnBuffRemoved(*buff, BuffRemoveReason::Death); });
            retiredBuffs_.push_back(std::move(buff));
        }
    }
}

BaseCharacterBuff* BaseCharacterEntity::FindBuff(const std::string& id) const {
    for (const auto& [key, buff] : buffs_) {
        if (key == id) return buff.get();
    }
    return nullptr;
}

// Hands ownership to the caller and keeps the order of the remaining entries, which Cleanse relies
// on to tell newer from older.
std::unique_ptr<BaseCharacterBuff> BaseCharacterEntity::TakeBuff(const std::string& id) {
    for (auto it = buffs_.begin(); it != buffs_.end(); ++it) {
        if (it->first == id) {
            std::unique_ptr<BaseCharacterBuff> buff = std::move(it->second);
            buffs_.erase(it);
            return buff;
        }
    }
    return nullptr;
}

// Creates the buff, lets it cleanse, and keeps it only if it has duration left and the receiver
// still lives. A buff dropped on either ground is reported through OnBuffRemoved without an
// OnBuffApplied before it, so observers must accept a removal they saw no start for.
void BaseCharacterEntity::ApplyBuff(BaseCharacterEntity* caster, int level,
                                    const data::BaseSkill* skill, int buffIndex) {
    if (skill == nullptr || hp_ <= 0) return;
    const std::vector<const data::BaseSkillBuff*> entries = skill->GetBuffs();
    if (buffIndex < 0 || buffIndex >= static_cast<int>(entries.size())) return;
    if (entries[static_cast<size_t>(buffIndex)] == nullptr) return;

    std::unique_ptr<BaseCharacterBuff> buff = NewBuff(level, skill, buffIndex, caster, this);
    // A cleanse works on application, so one of no duration (never kept) still clears.
    Cleanse(*buff);
    if (!(buff->GetRemainsDuration() > 0)) {
        buff->BuffRemove();
        BattleEvents::Emit(
            [&](BattleObserver& o) { o.OnBuffRemoved(*buff, BuffRemoveReason::NotKept); });
        return;
    }
    // The first tick of a poison may have killed the receiver: death has already dropped every
    // buff, and a buff kept on the dead would tick on after a revive.
    if (hp_ <= 0) {
        buff->BuffRemove();
        BattleEvents::Emit(
            [&](BattleObserver& o) { o.OnBuffRemoved(*buff, BuffRemoveReason::Death); });
        return;
    }
    // An id stands at most once: the old buff leaves and the new one joins at the back, so
    // reapplying makes it the newest.
    if (std::unique_ptr<BaseCharacterBuff> old = TakeBuff(buff->Id())) {
        old->BuffRemove();
        BattleEvents::Emit(
            [&](BattleObserver& o) { o.OnBuffRemoved(*old, BuffRemoveReason::Replaced); });
    }
    BattleEvents::Emit([&](BattleObserver& o) { o.OnBuffApplied(*buff); });
    // The id is copied out before the list takes ownership of the buff.
    std::string id = buff->Id();
    buffs_.emplace_back(std::move(id), std::move(buff));
}

void BaseCharacterEntity::DecreaseBuffsTurn() {
    // The start of a turn's countdown is the safe point for freeing retired buffs, as no tick from
    // the loop below is running yet.
    ReleaseRetiredBuffs();
    std::vector<std::string> ids;
    ids.reserve(buffs_.size());
    for (const auto& entry : buffs_) ids.push_back(entry.first);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* buff = dynamic_cast<CharacterBuff*>(FindBuff(*it));
        if (buff == nullptr) continue;
        buff->IncreaseTurnsCount();
        // A poison tick that killed the character has already removed every buff, this one too.
        if (FindBuff(*it) != buff) continue;
        // With ApplyTurns() at 2, a count of 1 keeps the buff and a count of 2 ends it.
        if (buff->TurnsCount() >= buff->ApplyTurns()) {
            std::unique_ptr<BaseCharacterBuff> ended = TakeBuff(*it);
            ended->BuffRemove();
            BattleEvents::Emit(
                [&](BattleObserver& o) { o.OnBuffRemoved(*ended, BuffRemoveReason::Expired); });
        }
    }
}

// A count of zero clears none of that kind, a positive one clears up to that many, and a negative
// one clears all. With clearBuffs 0 and clearNerfs 2 on nerf A, buff B, nerf C, nerf D (oldest
// first), D and C go while A and B stay.
void BaseCharacterEntity::Cleanse(const BaseCharacterBuff& buff) {
    const data::BaseSkillBuff* entry = buff.Buff();
    if (entry == nullptr || (entry->clearBuffs == 0 && entry->clearNerfs == 0)) return;
    int buffsLeft = entry->clearBuffs;
    int nerfsLeft = entry->clearNerfs;
    // Newest first: a replaced buff goes to the back of the list, so the back is the newest.
    std::vector<std::string> ids;
    for (auto it = buffs_.rbegin(); it != buffs_.rend(); ++it) {
        const data::BaseSkillBuff* other = it->second->Buff();
        if (other == nullptr || it->first == buff.Id()) continue;
        int& left = other->type == data::BuffType::Nerf ? nerfsLeft : buffsLeft;
        if (left == 0) continue;
        if (left > 0) --left;
        ids.push_back(it->first);
    }
    // Removal waits until the ids are collected, since TakeBuff erases from the list the loop
    // above walks.
    for (const std::string& id : ids) {
        if (std::unique_ptr<BaseCharacterBuff> removed = TakeBuff(id)) {
            removed->BuffRemove();
            BattleEvents::Emit(
                [&](BattleObserver& o) { o.OnBuffRemoved(*removed, BuffRemoveReason::Cleansed); });
            retiredBuffs_.push_back(std::move(removed));
        }
    }
}

bool BaseCharacterEntity::IsStunned() const {
    for (const auto& [id, buff] : buffs_) {
        if (const data::BaseSkillBuff* entry = buff->Buff(); entry != nullptr && entry->isStun)
            return true;
    }
    return false;
}

void BaseCharacterEntity::DecreaseSkillsTurn() {
    for (auto it = skills_.rbegin(); it != skills_.rend(); ++it) {
        if (auto* skill = dynamic_cast<CharacterSkill*>(it->get())) skill->IncreaseTurnsCount();
    }
}

// A null container leaves the old slot untouched. Local position, rotation and scale are set after
// the parent, as they are relative to it, and the object is activated last, already in place. The
// row is not set here; SetRow does that.
void BaseCharacterEntity::SetFormation(BaseGamePlayFormation* formation, int position,
                                       engine::GameObject* container) {
    if (container == nullptr) return;
    formation_ = formation;
    position_ = position;
    container_ = container;
    Owner()->SetParent(container, false);
    Owner()->SetLocalPosition(engine::Vector3::Zero());
    Owner()->SetLocalRotation(engine::Quaternion::Identity());
    Owner()->SetLocalScale(engine::Vector3(scaleValue, scaleValue, scaleValue));
    Owner()->SetActive(true);
}

// Teams are told apart by formation alone, so two characters that both have none count as the same
// team.
bool BaseCharacterEntity::IsSameTeamWith(const BaseCharacterEntity* target) const {
    return target != nullptr && target->Formation() == Formation();
}

void BaseCharacterEntity::ChangeActionClip(const std::string& clipName, float length) {
    if (engine::Animator* animator = animator_.Get()) {
        animator->OverrideClip(ANIM_ACTION_STATE, engine::MakeAnimationClip(clipName, length));
    }
}

}  // namespace vantorra::battle
