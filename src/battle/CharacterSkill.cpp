// Cooldown counting of a character's skill.
#include "battle/CharacterSkill.h"

#include "data/Skill.h"

namespace vantorra::battle {

CharacterSkill::CharacterSkill(int level, const data::BaseSkill* skill)
    : BaseCharacterSkill(level, skill) {
    turnsCount_ = CoolDownTurns();
}

const data::Skill* CharacterSkill::CastedSkill() const {
    return dynamic_cast<const data::Skill*>(Skill());
}

int CharacterSkill::CoolDownTurns() const {
    const data::Skill* skill = CastedSkill();
    return skill != nullptr ? skill->GetCoolDownTurns(Level()) : 0;
}

void CharacterSkill::IncreaseTurnsCount() {
    if (turnsCount_ < CoolDownTurns()) ++turnsCount_;
}

float CharacterSkill::GetCoolDownDurationRate() const {
    const int turns = CoolDownTurns();
    // A skill without cooldown is always ready; dividing by 0 would show NaN on its button.
    if (turns <= 0) return 1.0f;
    return static_cast<float>(turnsCount_) / static_cast<float>(turns);
}

float CharacterSkill::GetCoolDownDuration() const {
    return static_cast<float>(CoolDownTurns() - turnsCount_);
}

}  // namespace vantorra::battle
