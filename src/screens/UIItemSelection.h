// UIItemSelection: the two-list screen the upgrade and sell screens are built on — a list of
// items to pick from and a second list mirroring the picks. UIInventoryManager: the inventory,
// a filtered list with one item always selected and its detail view.
#pragma once

#include <vector>

#include "screens/UIItem.h"
#include "ui/UIBase.h"

namespace vantorra::screens {

class UIItemSelection : public ui::UIBase {
public:
    engine::Ref<UIItemList> uiAvailableItemList;
    engine::Ref<UIItemList> uiSelectedItemList;
    int limitSelection = 0;  // 0: no limit

    void Show() override;
    void Hide() override;
    virtual ItemList GetAvailableItemList() = 0;
    virtual void OnSetListItem(UIItem* ui);
    virtual void SelectItem(ui::UIDataItem<>* ui);
    virtual void DeselectItem(ui::UIDataItem<>* ui);

    // Each reads the available list after rebuilding its selection; empty without the list.
    std::vector<UIItem*> GetAvailableItems();
    int GetSelectedAmount();
    std::vector<UIItem*> GetSelectedUIs();
    std::vector<UIItem*> GetSelectedUIs(const std::string& dataId);
    ItemList GetSelectedItems();
    ItemList GetSelectedItems(const std::string& dataId);
    std::vector<std::string> GetSelectedItemIds();
    service::ItemAmounts GetSelectedItemIdAmountPair();
};

class UIInventoryManager : public ui::UIBase {
public:
    engine::Ref<UIItem> uiSelectedInfo;
    engine::Ref<UIItemList> uiItemList;
    UIItemListFilterSetting filterSetting;

    void Show() override;
    void Hide() override;
    virtual void SelectItem(ui::UIDataItem<>* ui);
    virtual void DeselectItem(ui::UIDataItem<>* ui);
};

// Subscribes owner's select and deselect handlers to a list's events, once.
template <class Owner>
void BindSelection(ui::UIList<>& list, Owner* owner) {
    engine::Ref<Owner> self(owner);
    list.eventSelect.Remove(owner, "SelectItem");
    list.eventSelect.Add(owner, "SelectItem", [self](ui::UIDataItem<>* ui) {
        if (Owner* o = self.Get()) o->SelectItem(ui);
    });
    list.eventDeselect.Remove(owner, "DeselectItem");
    list.eventDeselect.Add(owner, "DeselectItem", [self](ui::UIDataItem<>* ui) {
        if (Owner* o = self.Get()) o->DeselectItem(ui);
    });
}

}  // namespace vantorra::screens
