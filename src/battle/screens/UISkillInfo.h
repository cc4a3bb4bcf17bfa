// The card that tells a skill of the action menu: its title and text, its cooldown and how many
// turns are left of it, and whom it may be used on. It opens over the menu while the pointer
// rests on a skill button, or after a long press on one on a touch screen, and closes when the
// pointer leaves or lifts.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/widgets/Text.h"

namespace vantorra::data {
class Skill;
}
namespace vantorra::battle {
class CharacterSkill;
}

namespace vantorra::battle::screens {

class UICharacterActionManager;
class UICharacterActionSkill;

// A press held this long (seconds of real time) opens the card.
inline constexpr float kSkillInfoLongPress = 0.45f;

class UISkillInfo final : public engine::Component {
public:
    engine::Ref<UICharacterActionManager> menu;
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Text> textCoolDown;
    engine::Ref<engine::Text> textTargets;

    // Opens the card for this skill button at once (what a hover or a long press does).
    void ShowFor(UICharacterActionSkill* button);
    UICharacterActionSkill* Shown() const { return shown_.Get(); }

    // The card's lines for a skill (language table).
    static std::string CoolDownText(const CharacterSkill& skill);
    static std::string TargetsText(const data::Skill& skill);

protected:
    void LateUpdate() override;
    // The menu closed: the next turn's menu opens without a card.
    void OnDisable() override;

private:
    UICharacterActionSkill* Pointed();
    engine::Ref<UICharacterActionSkill> shown_;
    engine::Ref<UICharacterActionSkill> pressed_;
    double pressedSince_ = 0;
    bool forced_ = false;
};

// Builds the card over the action menu (a child of it, so it hides with it).
UISkillInfo* BuildSkillInfo(UICharacterActionManager& menu);
void AddSkillInfoTexts();

}  // namespace vantorra::battle::screens
