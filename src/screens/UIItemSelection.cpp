// The selection screen base and the inventory.
#include "screens/UIItemSelection.h"

#include "player/PlayerItemSort.h"

namespace vantorra::screens {

// Fills a pick list from the items a derived screen offers and copies each pick into a second
// list, while the inventory shows a filtered list beside one detail card. Show sets the selection
// rules, subscribes the handlers and only then fills the list; Hide empties what Show filled. The
// subscribed SelectItem and DeselectItem are virtual, so a derived screen's overrides receive the
// list's events. The getters keep no picks of their own: they ask the available list, and return
// an empty result or 0 without one.
void UIItemSelection::Show() {
    UIBase::Show();
    if (UIItemList* available = uiAvailableItemList.Get()) {
        available->limitSelection = limitSelection;
        available->selectable = true;
        available->multipleSelection = true;
        BindSelection(*available, this);
        available->SetListItems(GetAvailableItemList(), [this](UIItem* ui) { OnSetListItem(ui); });
    }
    if (UIItemList* selected = uiSelectedItemList.Get()) selected->selectable = false;
}

void UIItemSelection::Hide() {
    UIBase::Hide();
    if (UIItemList* available = uiAvailableItemList.Get()) available->ClearListItems();
    if (UIItemList* selected = uiSelectedItemList.Get()) selected->ClearListItems();
}

void UIItemSelection::OnSetListItem(UIItem*) {}

void UIItemSelection::SelectItem(ui::UIDataItem<>* ui) {
    auto* view = dynamic_cast<UIItem*>(ui);
    if (view != nullptr && uiSelectedItemList) uiSelectedItemList->SetListItem(view->data);
}

// The mirrored entry is looked up by the record's own id, not its data id, so two stacks of the
// same kind leave the second list separately.
void UIItemSelection::DeselectItem(ui::UIDataItem<>* ui) {
    auto* view = dynamic_cast<UIItem*>(ui);
    if (view != nullptr && view->data && uiSelectedItemList)
        uiSelectedItemList->RemoveListItem(view->data->Id());
}

std::vector<UIItem*> UIItemSelection::GetAvailableItems() {
    std::vector<UIItem*> views;
    if (!uiAvailableItemList) return views;
    for (const auto& [id, ref] : uiAvailableItemList->UIEntries.Entries()) {
        if (UIItem* view = ref.Get()) views.push_back(view);
    }
    return views;
}

int UIItemSelection::GetSelectedAmount() {
    return uiAvailableItemList ? uiAvailableItemList->SelectedAmount() : 0;
}

std::vector<UIItem*> UIItemSelection::GetSelectedUIs() {
    std::vector<UIItem*> views;
    if (!uiAvailableItemList) return views;
    // The qualified call is needed because UIItemList declares GetSelectedUIList with a data id,
    // which hides the base overload without arguments. GetSelectedDataList below is qualified for
    // the same reason.
    for (const auto& ref :
         uiAvailableItemList->ui::UIDataItemList<UIItem, ItemPtr>::GetSelectedUIList()) {
        if (UIItem* view = ref.Get()) views.push_back(view);
    }
    return views;
}

std::vector<UIItem*> UIItemSelection::GetSelectedUIs(const std::string& dataId) {
    return uiAvailableItemList ? uiAvailableItemList->GetSelectedUIList(dataId)
                               : std::vector<UIItem*>{};
}

ItemList UIItemSelection::GetSelectedItems() {
    if (!uiAvailableItemList) return {};
    return uiAvailableItemList->ui::UIDataItemList<UIItem, ItemPtr>::GetSelectedDataList();
}

ItemList UIItemSelection::GetSelectedItems(const std::string& dataId) {
    return uiAvailableItemList ? uiAvailableItemList->GetSelectedDataList(dataId) : ItemList{};
}

std::vector<std::string> UIItemSelection::GetSelectedItemIds() {
    return uiAvailableItemList ? uiAvailableItemList->GetSelectedIdList()
                               : std::vector<std::string>{};
}

// The list returns a reference to its own map, while this returns a copy that later picks do not
// change.
service::ItemAmounts UIItemSelection::GetSelectedItemIdAmountPair() {
    return uiAvailableItemList ? uiAvailableItemList->GetSelectedItemIdAmountPair()
                               : service::ItemAmounts{};
}

void UIInventoryManager::Show() {
    UIBase::Show();
    UIItemList* list = uiItemList.Get();
    if (list == nullptr) return;
    list->selectable = true;
    list->multipleSelection = false;
    BindSelection(*list, this);
    list->ClearListItems();
    std::vector<std::shared_ptr<player::PlayerItem>> items;
    for (const auto& [id, item] : player::PlayerItem::DataMap()) {
        if (item && UIItemListFilter::Filter(*item, filterSetting)) items.push_back(item);
    }
    list->SetListItems(SortedItems(std::move(items), &player::PlayerItemSort::SortLevel));
    // Takes the first entry whose view still exists; entries with a dead reference are passed
    // over.
    UIItem* first = nullptr;
    for (const auto& [id, ref] : list->UIEntries.Entries()) {
        if ((first = ref.Get()) != nullptr) break;
    }
    if (first != nullptr) {
        first->SetSelected(true);
        // Called directly so that the detail card is filled here, whether or not SetSelected
        // raises the select event.
        SelectItem(first);
    } else if (UIItem* info = uiSelectedInfo.Get()) {
        // Nothing passed the filter, so the card drops the item it showed before and disappears.
        info->SetData(nullptr);
        info->Hide();
    }
}

void UIInventoryManager::Hide() {
    UIBase::Hide();
    if (UIItem* info = uiSelectedInfo.Get()) info->SetData(nullptr);
    if (UIItemList* list = uiItemList.Get()) list->ClearListItems();
}

void UIInventoryManager::SelectItem(ui::UIDataItem<>* ui) {
    auto* view = dynamic_cast<UIItem*>(ui);
    if (UIItem* info = uiSelectedInfo.Get(); info != nullptr && view != nullptr) {
        // The card may have been hidden by an earlier empty list, so it is shown again before it
        // gets its data.
        info->Show();
        info->SetData(view->data);
    }
}

// One item always stays picked: deselecting the picked one just selects it again.
void UIInventoryManager::DeselectItem(ui::UIDataItem<>* ui) {
    if (ui != nullptr) ui->SetSelected(true);
}

}  // namespace vantorra::screens
