// A buff or nerf standing on a character: who gave it, how long it lasts, what it adds to the
// receiver's totals and what it heals or poisons per tick, and the effects shown meanwhile.
#pragma once

#include <string>
#include <vector>

#include "data/CalculationAttributes.h"
#include "engine/Object.h"

namespace vantorra::data {
class BaseSkill;
struct BaseSkillBuff;
struct SkillBuff;
}  // namespace vantorra::data

namespace vantorra::battle {

class BaseCharacterEntity;
class GameEffect;

class BaseCharacterBuff {
public:
    BaseCharacterBuff(int level, const data::BaseSkill* skill, int buffIndex,
                      BaseCharacterEntity* giver, BaseCharacterEntity* receiver);
    virtual ~BaseCharacterBuff() = default;
    BaseCharacterBuff(const BaseCharacterBuff&) = delete;
    BaseCharacterBuff& operator=(const BaseCharacterBuff&) = delete;

    BaseCharacterEntity* Giver() const;
    BaseCharacterEntity* Receiver() const;
    int Level() const { return level_; }
    const data::BaseSkill* Skill() const { return skill_; }
    int BuffIndex() const { return buffIndex_; }
    // "<skill id>_<index>": a character holds at most one buff per id.
    const std::string& Id() const { return id_; }
    const std::vector<const data::BaseSkillBuff*>& Buffs() const { return buffs_; }
    const data::BaseSkillBuff* Buff() const;
    data::CalculationAttributes Attributes() const;
    float PAtkHealRate() const;
    float MAtkHealRate() const;

    virtual float GetRemainsDurationRate() const = 0;
    virtual float GetRemainsDuration() const = 0;

    // Ends the effects made for this buff.
    void BuffRemove();

protected:
    std::vector<engine::Ref<GameEffect>> effects_;

private:
    engine::Ref<BaseCharacterEntity> giver_;
    engine::Ref<BaseCharacterEntity> receiver_;
    int level_;
    const data::BaseSkill* skill_;
    int buffIndex_;
    std::string id_;
    std::vector<const data::BaseSkillBuff*> buffs_;
};

// How a buff ticks. Worked example: apply turns 1, pAtkHealRate 0.1, giver's item pAtk 95, so the
// heal amount is ceil(9.5) = 10. Made during the giver's action: the receiver gains 10 at once
// (tick 1, turns count 0). At the start of the receiver's next turn IncreaseTurnsCount heals 10
// again (tick 2) and counts 1; 1 >= apply turns, so the receiver drops the buff in that same
// step and its attributes no longer count for that turn. Apply turns N give N + 1 ticks; apply
// turns 0 give the one tick on application and the buff is never kept.
class CharacterBuff final : public BaseCharacterBuff {
public:
    // Makes the buff's effects on the receiver and runs the first tick.
    CharacterBuff(int level, const data::BaseSkill* skill, int buffIndex,
                  BaseCharacterEntity* giver, BaseCharacterEntity* receiver);

    const data::SkillBuff* CastedBuff() const;
    int HealAmount() const { return healAmount_; }
    int ApplyTurns() const;
    int TurnsCount() const { return turnsCount_; }
    int RemainsTurns() const { return ApplyTurns() - turnsCount_; }

    void ApplyHeal();
    void IncreaseTurnsCount();
    bool IsEnd() const { return turnsCount_ >= ApplyTurns(); }
    float GetRemainsDurationRate() const override;
    float GetRemainsDuration() const override;

private:
    int healAmount_ = 0;
    int turnsCount_ = 0;
};

}  // namespace vantorra::battle
