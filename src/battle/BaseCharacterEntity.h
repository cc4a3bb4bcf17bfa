// BaseCharacterEntity: what every battle rule needs of a hero or foe standing in a formation slot:
// its owned item, hp and death, total attributes with buffs, skills and buffs, its slot and
// effect points. The turn-based character (actions, damage, moving) is CharacterEntity.h.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/CharacterBuff.h"
#include "battle/CharacterSkill.h"
#include "data/BattleTactics.h"
#include "data/CalculationAttributes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace vantorra::data {
class BaseAttackAnimationData;
class BaseSkill;
}  // namespace vantorra::data
namespace vantorra::engine {
class Animator;
class RuntimeAnimatorController;
}  // namespace vantorra::engine
namespace vantorra::player {
class PlayerItem;
}

namespace vantorra::battle {

class BaseCharacterBuff;
class BaseCharacterSkill;
class BaseGamePlayFormation;

class BaseCharacterEntity : public engine::Component {
public:
    static constexpr const char* ANIM_ACTION_STATE = "_Action";

    using BuffEntry = std::pair<std::string, std::unique_ptr<BaseCharacterBuff>>;

    ~BaseCharacterEntity() override;

    // --- authored ---
    float scaleValue = 1;
    std::shared_ptr<const engine::RuntimeAnimatorController> animatorController;
    // Each one left empty is the character's own root.
    engine::Ref<engine::GameObject> uiContainer;
    engine::Ref<engine::GameObject> bodyEffectContainer;
    engine::Ref<engine::GameObject> floorEffectContainer;
    engine::Ref<engine::GameObject> damageContainer;

    engine::GameObject* UiContainer() const { return PointOr(uiContainer); }
    engine::GameObject* BodyEffectContainer() const { return PointOr(bodyEffectContainer); }
    engine::GameObject* FloorEffectContainer() const { return PointOr(floorEffectContainer); }
    engine::GameObject* DamageContainer() const { return PointOr(damageContainer); }

    // --- item, hp ---
    const std::shared_ptr<player::PlayerItem>& Item() const { return item_; }
    // Nothing for none, the same record, or an item without a character definition. Otherwise
    // the skills are made anew (level 1, ready) and the character stands at full hp.
    void SetItem(std::shared_ptr<player::PlayerItem> item);
    const std::vector<const data::BaseAttackAnimationData*>& AttackAnimations() const;
    data::CalculationAttributes GetTotalAttributes() const;
    float Hp() const { return hp_; }
    // Runs Dead() for any value <= 0 (again for the dead), then clamps to MaxHp; never raises to 0.
    void SetHp(float value);
    int MaxHp() const;
    bool IsAlive() const { return hp_ > 0; }
    void Revive();
    virtual void Dead();

    // --- skills and buffs ---
    const std::vector<std::unique_ptr<BaseCharacterSkill>>& Skills() const { return skills_; }
    const std::vector<BuffEntry>& Buffs() const { return buffs_; }
    BaseCharacterBuff* FindBuff(const std::string& id) const;
    virtual void ApplyBuff(BaseCharacterEntity* caster, int level, const data::BaseSkill* skill,
                           int buffIndex);
    virtual std::unique_ptr<BaseCharacterSkill> NewSkill(int level,
                                                         const data::BaseSkill* skill) = 0;
    virtual std::unique_ptr<BaseCharacterBuff> NewBuff(int level, const data::BaseSkill* skill,
                                                       int buffIndex, BaseCharacterEntity* giver,
                                                       BaseCharacterEntity* receiver) = 0;
    void DecreaseBuffsTurn();
    void DecreaseSkillsTurn();
    // A buff with isStun stands on the character: it skips its turns while that lasts.
    bool IsStunned() const;

    // --- slot ---
    BaseGamePlayFormation* Formation() const;
    int Position() const { return position_; }
    engine::GameObject* Container() const { return container_.Get(); }
    virtual void SetFormation(BaseGamePlayFormation* formation, int position,
                              engine::GameObject* container);
    bool IsSameTeamWith(const BaseCharacterEntity* target) const;
    // The row its slot stands in (the formation's rows for the party, the wave's for foes).
    data::BattleRow Row() const { return row_; }
    void SetRow(data::BattleRow row) { row_ = row; }

    engine::Animator* GetAnimator() const;
    void ChangeActionClip(const std::string& clipName, float length);

protected:
    void Awake() override;
    void OnDestroy() override;

    std::unique_ptr<BaseCharacterBuff> TakeBuff(const std::string& id);
    void RemoveAllBuffs();
    void ReleaseRetiredBuffs() { retiredBuffs_.clear(); }
    // Takes off the receiver's buffs and nerfs that `buff` clears, newest first; never `buff`
    // itself or one of its id (which it replaces).
    void Cleanse(const BaseCharacterBuff& buff);

private:
    engine::GameObject* PointOr(const engine::Ref<engine::GameObject>& point) const {
        engine::GameObject* object = point.Get();
        return object != nullptr ? object : Owner();
    }
    void RefreshBaseAttributes() const;

    std::shared_ptr<player::PlayerItem> item_;
    std::vector<std::unique_ptr<BaseCharacterSkill>> skills_;
    std::vector<BuffEntry> buffs_;
    // Buffs removed by a death stay alive until the next safe point: the death may come from
    // the very buff whose tick is still running.
    std::vector<std::unique_ptr<BaseCharacterBuff>> retiredBuffs_;
    engine::Ref<BaseGamePlayFormation> formation_;
    int position_ = 0;
    data::BattleRow row_ = data::BattleRow::None;
    engine::Ref<engine::GameObject> container_;
    float hp_ = 0;
    engine::Ref<engine::Animator> animator_;

    // The item's attributes plus its equipment bonus, worked out once per item record and
    // experience: neither changes during a battle, and the turn order reads every character's
    // totals each turn.
    mutable data::CalculationAttributes baseAttributes_;
    mutable const player::PlayerItem* baseFor_ = nullptr;
    mutable int baseExp_ = -1;
    mutable std::string baseDataId_;
};

}  // namespace vantorra::battle
