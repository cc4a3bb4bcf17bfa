// A character's hold on one of its skills in battle: the skill, its level and the cooldown count.
// Choosing and carrying out skills lives in CharacterActions.cpp.
#pragma once

namespace vantorra::data {
class BaseSkill;
class Skill;
}  // namespace vantorra::data

namespace vantorra::battle {

class BaseCharacterSkill {
public:
    BaseCharacterSkill(int level, const data::BaseSkill* skill) : level_(level), skill_(skill) {}
    virtual ~BaseCharacterSkill() = default;

    int Level() const { return level_; }
    const data::BaseSkill* Skill() const { return skill_; }

    virtual float GetCoolDownDurationRate() const = 0;
    virtual float GetCoolDownDuration() const = 0;

private:
    int level_;
    const data::BaseSkill* skill_;
};

// Counts the user's own turns since the last use. Made ready: the count starts at the cooldown.
// With coolDownTurns 2: used in turn A (count 0), turn A+1 ticks it to 1, turn A+2 to 2 and the
// skill is ready again in that same turn.
class CharacterSkill final : public BaseCharacterSkill {
public:
    CharacterSkill(int level, const data::BaseSkill* skill);

    // The skill as the turn-based kind; nullptr for any other kind.
    const data::Skill* CastedSkill() const;
    int CoolDownTurns() const;
    int TurnsCount() const { return turnsCount_; }
    int RemainsTurns() const { return CoolDownTurns() - turnsCount_; }

    void IncreaseTurnsCount();
    bool IsReady() const { return turnsCount_ >= CoolDownTurns(); }
    void OnUseSkill() { turnsCount_ = 0; }

    // The part of the cooldown done, 0..1 (a cooldown of 0 counts as done).
    float GetCoolDownDurationRate() const override;
    float GetCoolDownDuration() const override;

private:
    int turnsCount_ = 0;
};

}  // namespace vantorra::battle
