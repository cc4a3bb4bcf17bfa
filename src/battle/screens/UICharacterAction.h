// The action menu of the party member whose turn it is: the normal attack and one button per
// skill with its cooldown, as switches of one group; switching one on selects that action and
// lights up the characters that may be tapped.
#pragma once

#include <vector>

#include "battle/screens/BattlePanel.h"
#include "engine/Object.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/UIBase.h"

namespace vantorra::screens {
class UISkill;
}

namespace vantorra::battle {
class CharacterEntity;
class CharacterSkill;
class GamePlayManager;
}  // namespace vantorra::battle

namespace vantorra::battle::screens {

class UICharacterActionManager;

class UICharacterAction : public ui::UIBase {
public:
    // Its own switch; the manager puts it into the menu's group.
    engine::Ref<engine::Toggle> toggle;

    UICharacterActionManager* ActionManager() const { return actionManager_.Get(); }
    void SetActionManager(UICharacterActionManager* manager);
    bool IsOn() const;
    void SetIsOn(bool isOn);
    virtual void OnActionSelected() = 0;

private:
    void OnToggle(bool isOn);
    engine::Ref<UICharacterActionManager> actionManager_;
};

class UICharacterActionAttack final : public UICharacterAction {
public:
    void OnActionSelected() override;
};

class UICharacterActionSkill final : public UICharacterAction {
public:
    engine::Ref<vantorra::screens::UISkill> uiSkill;
    engine::Ref<engine::Text> textRemainsTurns;
    engine::Ref<engine::Image> imageRemainsTurnsGage;
    int skillIndex = 0;

    // The skill of the character it was given for; nullptr once that character is gone.
    CharacterSkill* Skill() const;
    void SetSkill(CharacterEntity* character, int index);
    void OnActionSelected() override;

protected:
    void Update() override;

private:
    engine::Ref<CharacterEntity> character_;
    int index_ = -1;
};

class UICharacterActionManager final : public BattlePanel<ui::UIBase> {
public:
    // In layout order; the first is switched on when the menu opens.
    std::vector<engine::Ref<UICharacterAction>> uiActions;
    engine::Ref<engine::ToggleGroup> toggleGroup;

    const std::vector<engine::Ref<UICharacterActionSkill>>& UICharacterSkills() const {
        return skills_;
    }
    engine::ToggleGroup* Group() const { return toggleGroup.Get(); }
    CharacterEntity* ActiveCharacter() const;
    bool IsPlayerCharacterActive() const;
    // Links the actions to this menu; the layout calls it once its actions are in place.
    void Setup();

    void Show() override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Ref<UICharacterActionSkill>> skills_;
    bool setup_ = false;
};

}  // namespace vantorra::battle::screens
