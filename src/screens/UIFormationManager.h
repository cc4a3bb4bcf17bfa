// The formation screen: one panel per formation of the game with its character slots, a row of
// toggles choosing the active formation, and the player's characters to place (pick one in the
// list, then tap a slot; tap an occupied slot with nothing picked to take the character out).
// Every placement is a service call; the screen redraws from what comes back. UIFormationDisplay
// is the flat stand-in for the 3D line-up shown beside it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/widgets/Toggle.h"
#include "screens/UIItem.h"
#include "ui/UIBase.h"

namespace vantorra::data {
struct Formation;
}

namespace vantorra::screens {

class UIFormationManager;

class UIFormationToggle : public engine::Component {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> imageIcon;
    const data::Formation* formation = nullptr;

    engine::Toggle* GetToggle();
    bool IsOn();
    void SetIsOn(bool on);

protected:
    void Update() override;

private:
    engine::Ref<engine::Toggle> toggle_;
};

class UIFormation : public ui::UIBase {
public:
    std::string formationName;
    // One per slot position, in position order.
    std::vector<engine::Ref<engine::GameObject>> uiContainers;
    engine::Ref<engine::GameObject> guideObject;
    engine::Ref<UIFormationManager> manager;
    engine::Prefab slotTemplate;
    std::vector<engine::Ref<UIItem>> UIFormationSlots;

    void SetFormationData(UIFormationManager* owner);
    // Builds the slots once, then fills each from the current player's formation records.
    void SetFormationData(const engine::Prefab& templateOfSlot);
    void OnClickUITeamMember(ui::UIDataItem<>* ui);
    void ShowGuideObject() { SetGuide(true); }
    void HideGuideObject() { SetGuide(false); }

private:
    void SetGuide(bool active);
};

// The characters of the player's selected formation, each drawn as its icon in its position's
// container, rebuilt on SetFormationCharacters.
class UIFormationDisplay : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> containers;
    void SetFormationCharacters();
};

class UIFormationManager : public ui::UIBase {
public:
    struct UIFormationToggleData {
        engine::Ref<UIFormationToggle> toggler;
        engine::Ref<UIFormation> uiFormation;
        void Select();
    };

    engine::Prefab uiFormationTemplate;
    engine::Prefab uiFormationTogglerTemplate;
    engine::Prefab uiFormationSlotTemplate;
    engine::Ref<engine::GameObject> togglerContainer;
    engine::Ref<engine::GameObject> formationContainer;
    engine::Ref<UIItemList> uiCharacterList;
    engine::Ref<UIFormationDisplay> characterFormation;
    // Ids in the database's order.
    data::OrderedMap<std::string, UIFormationToggleData> UIFormationToggles;
    UIFormationToggleData SelectedFormation;
    engine::Ref<UIItem> SelectedItem;

    std::string SelectedFormationName() const;
    void Show() override;
    void Hide() override;
    void SelectFormation(const std::string& name);
    void SelectItem(ui::UIDataItem<>* ui);
    void DeselectItem(ui::UIDataItem<>* ui);
    void ClearSelectedItem();

private:
    void Setup();
};

// Puts a copied panel or slot over its whole container.
void LayOutInContainer(engine::GameObject* copy, engine::GameObject* container);

}  // namespace vantorra::screens
