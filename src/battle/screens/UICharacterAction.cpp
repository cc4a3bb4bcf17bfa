// The action menu: its switches, the skill buttons with cooldowns, and choosing the action.
#include "battle/screens/UICharacterAction.h"

#include "localisation/TextFormat.h"
#include "battle/CharacterEntity.h"
#include "battle/CharacterSkill.h"
#include "battle/GamePlayManager.h"
#include "engine/GameObject.h"
#include "screens/UISkill.h"

namespace vantorra::battle::screens {

// Can be called again: the old listener is removed under the same owner and name before the new
// one is added, so a repeat call does not make one switch select its action twice. A null manager
// is stored too, and OnToggle then ignores the switch.
void UICharacterAction::SetActionManager(UICharacterActionManager* manager) {
    actionManager_ = manager;
    engine::Toggle* own = toggle.Get();
    if (own == nullptr) return;
    if (manager != nullptr) own->SetGroup(manager->Group());
    own->OnValueChanged().Remove(this, "OnToggle");
    own->OnValueChanged().Add(this, "OnToggle", [this](bool isOn) { OnToggle(isOn); });
}

bool UICharacterAction::IsOn() const {
    const engine::Toggle* own = toggle.Get();
    return own != nullptr && own->IsOn();
}

void UICharacterAction::SetIsOn(bool isOn) {
    if (engine::Toggle* own = toggle.Get()) own->SetIsOn(isOn);
}

// Only switching on selects. The turn is checked again here because the menu hides itself only in
// the manager's Update, so a switch may still change once the character has begun acting.
void UICharacterAction::OnToggle(bool isOn) {
    if (!isOn) return;
    UICharacterActionManager* manager = actionManager_.Get();
    CharacterEntity* active = manager != nullptr ? manager->ActiveCharacter() : nullptr;
    if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) return;
    OnActionSelected();
}

// Needs a linked manager, which OnToggle has checked before it calls this.
void UICharacterActionAttack::OnActionSelected() {
    if (CharacterEntity* active = ActionManager()->ActiveCharacter()) {
        active->SetAction(CharacterEntity::ACTION_ATTACK);
    }
}

// The index is checked against the character's present skill list on each call, so the unbound
// index -1 and an index past the end both give nullptr, as does a skill of another type.
CharacterSkill* UICharacterActionSkill::Skill() const {
    CharacterEntity* character = character_.Get();
    if (character == nullptr || index_ < 0 ||
        index_ >= static_cast<int>(character->Skills().size())) {
        return nullptr;
    }
    return dynamic_cast<CharacterSkill*>(character->Skills()[index_].get());
}

void UICharacterActionSkill::SetSkill(CharacterEntity* character, int index) {
    character_ = character;
    index_ = index;
}

// Uses the number given in Setup, not the index from SetSkill; the two agree because the manager's
// Update binds the button at position i to skill i.
void UICharacterActionSkill::OnActionSelected() {
    if (CharacterEntity* active = ActionManager()->ActiveCharacter()) active->SetAction(skillIndex);
}

void UICharacterActionSkill::Update() {
    const CharacterSkill* skill = Skill();
    if (skill == nullptr) return;
    if (auto* view = uiSkill.Get()) view->SetData(skill->CastedSkill());
    const float remains = skill->GetCoolDownDuration();
    if (engine::Text* text = textRemainsTurns.Get()) {
        text->SetText(remains > 0 ? app::FormatN0(remains) : "");
    }
    // The gauge fills as the cooldown runs down: full when the skill is ready.
    if (engine::Image* gage = imageRemainsTurnsGage.Get()) {
        gage->SetFillAmount(skill->GetCoolDownDurationRate());
    }
}

void UICharacterActionManager::Awake() {
    BattlePanel<ui::UIBase>::Awake();
    Setup();
}

void UICharacterActionManager::Setup() {
    // An empty action list returns before the flag is set, so an Awake that comes before the
    // layout has filled the list does not use up the one setup.
    if (setup_ || uiActions.empty()) return;
    setup_ = true;
    if (engine::ToggleGroup* group = Group()) group->SetAllowSwitchOff(true);
    skills_.clear();
    int index = 0;
    for (const auto& ref : uiActions) {
        UICharacterAction* action = ref.Get();
        if (action == nullptr) continue;
        action->SetActionManager(this);
        if (engine::Toggle* own = action->toggle.Get()) own->SetIsOnWithoutNotify(false);
        if (auto* skill = dynamic_cast<UICharacterActionSkill*>(action)) {
            // Counts skill buttons only: with the attack first and two skills after it, the skills
            // get 0 and 1.
            skill->skillIndex = index++;
            skills_.emplace_back(skill);
        }
    }
}

CharacterEntity* UICharacterActionManager::ActiveCharacter() const {
    GamePlayManager* manager = GamePlayManager::Singleton();
    return manager != nullptr ? manager->ActiveCharacter() : nullptr;
}

bool UICharacterActionManager::IsPlayerCharacterActive() const {
    CharacterEntity* active = ActiveCharacter();
    return active != nullptr && active->IsPlayerCharacter();
}

void UICharacterActionManager::Show() {
    Setup();
    for (const auto& ref : uiActions) {
        if (UICharacterAction* action = ref.Get()) {
            // Cleared without notifying, so no action is selected here; switching the first one on
            // at the end then goes from off to on and selects it through OnToggle.
            if (engine::Toggle* own = action->toggle.Get()) own->SetIsOnWithoutNotify(false);
        }
    }
    // Hidden until Update binds them to the character whose turn it now is.
    for (const auto& ref : skills_) {
        if (UICharacterActionSkill* skill = ref.Get()) skill->Hide();
    }
    BattlePanel<ui::UIBase>::Show();
    if (!uiActions.empty()) {
        if (UICharacterAction* first = uiActions.front().Get()) first->SetIsOn(true);
    }
}

void UICharacterActionManager::Update() {
    CharacterEntity* active = ActiveCharacter();
    if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) {
        Hide();
        return;
    }
    const auto& skills = active->Skills();
    for (size_t i = 0; i < skills_.size(); ++i) {
        UICharacterActionSkill* view = skills_[i].Get();
        if (view == nullptr) continue;
        // With four buttons and two skills, buttons 0 and 1 are bound and shown, while 2 and 3 are
        // unbound and hidden.
        if (i < skills.size()) {
            view->SetSkill(active, static_cast<int>(i));
            view->Show();
        } else {
            view->SetSkill(nullptr, -1);
            view->Hide();
        }
    }
}

}  // namespace vantorra::battle::screens
