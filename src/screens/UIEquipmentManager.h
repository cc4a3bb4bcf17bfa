// The equipment screen: one character's equipment slots and the player's equipment; pick a piece
// and tap a slot to equip it, tap a filled slot with nothing picked to take it off. Whether a
// piece fits a slot is the service's to say.
#pragma once

#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "screens/UIItem.h"
#include "ui/UIBase.h"

namespace vantorra::screens {

class UIEquipmentManager : public ui::UIBase {
public:
    struct UIEquipmentSlotContainer {
        std::string equipPosition;
        engine::Ref<engine::GameObject> uiContainer;
        // Shown while the picked piece fits this position (optional).
        engine::Ref<engine::GameObject> fitMarker;
    };

    engine::Prefab uiEquipmentSlotTemplate;
    std::vector<UIEquipmentSlotContainer> uiEquipmentSlotContainers;
    engine::Ref<UIItemList> uiEquipmentList;
    engine::Ref<UIItem> uiCharacterInfo;
    data::OrderedMap<std::string, engine::Ref<UIItem>> UIEquipmentSlots;
    engine::Ref<UIItem> SelectedItem;
    ItemPtr character;

    const ItemPtr& Character() const { return character; }
    void SetCharacter(ItemPtr value);
    void Show() override;
    void Hide() override;
    void SelectItem(ui::UIDataItem<>* ui);
    void DeselectItem(ui::UIDataItem<>* ui);
    void ClearSelectedItem();
    void OnClickUIEquipmentSlot(ui::UIDataItem<>* ui);
    // Whether the piece's definition lists the position (the service checks it again).
    static bool Fits(const player::PlayerItem& piece, const std::string& position);
    // The positions whose markers are lit now.
    std::vector<std::string> LitPositions() const;

private:
    void Setup();
    void LightFittingSlots();
};

}  // namespace vantorra::screens
