// UIDataItemList<T, U>: a list of views T (each a UIDataItem<U>) whose views can be selected, one
// at a time or several up to limitSelection. The selected views, their records and their ids are
// gathered lazily, only when a selection changed and somebody reads them; SelectedAmount() is as
// fresh as the last read, which is why screens with a limit read a selected list in their select
// and deselect handlers.
#pragma once

#include <type_traits>
#include <vector>

#include "ui/UIList.h"

namespace vantorra::ui {

template <class T, class U>
class UIDataItemList : public UIList<T> {
    static_assert(std::is_base_of_v<UIDataItem<U>, T>, "T must be a UIDataItem<U>");

public:
    bool isDirtySelection = false;
    std::vector<engine::Ref<T>> selectedUIList;
    std::vector<U> selectedDataList;
    std::vector<std::string> selectedIdList;

    T* SetListItem(const std::string& id) override {
        T* view = UIList<T>::SetListItem(id);
        if (view == nullptr) return nullptr;
        view->clickMode = UIDataItemClickMode::Disable;
        if (this->selectable) view->clickMode = UIDataItemClickMode::Selection;
        view->list = static_cast<UIList<>*>(this);
        // Remove first: a view handed out again for a known id stays subscribed once.
        engine::Ref<engine::Component> self(this);
        view->eventSelect.Remove(this, "OnSelect");
        view->eventSelect.Add(this, "OnSelect", [self, this](UIDataItem<>* ui) {
            if (self) OnSelect(ui);
        });
        view->eventDeselect.Remove(this, "OnDeselect");
        view->eventDeselect.Add(this, "OnDeselect", [self, this](UIDataItem<>* ui) {
            if (self) OnDeselect(ui);
        });
        return view;
    }

    bool RemoveListItem(const std::string& id) override {
        isDirtySelection = true;
        return UIList<T>::RemoveListItem(id);
    }

    void ClearListItems() override {
        isDirtySelection = true;
        UIList<T>::ClearListItems();
    }

    virtual void OnSelect(UIDataItem<>* ui) {
        isDirtySelection = true;
        if (!this->multipleSelection) DeselectedItems(ui);
        this->eventSelect.Invoke(ui);
    }

    virtual void OnDeselect(UIDataItem<>* ui) {
        isDirtySelection = true;
        this->eventDeselect.Invoke(ui);
    }

    // Deselects every other view without raising their events.
    void DeselectedItems(UIDataItem<>* exceptUI) {
        for (const auto& [id, ref] : this->UIEntries.Entries()) {
            T* view = ref.Get();
            if (view != nullptr && static_cast<UIDataItem<>*>(view) != exceptUI)
                view->Deselect(false);
        }
    }

    void MakeSelectedLists() {
        if (!isDirtySelection) return;
        ClearSelectedLists();
        for (const auto& [id, ref] : this->UIEntries.Entries()) {
            T* view = ref.Get();
            if (view != nullptr && view->Selected()) MakeSelectedList(id, view);
        }
        isDirtySelection = false;
    }

    virtual void MakeSelectedList(const std::string& id, T* uiEntry) {
        this->SetSelectedAmount(this->SelectedAmount() + 1);
        selectedUIList.emplace_back(uiEntry);
        selectedDataList.push_back(uiEntry->data);
        selectedIdList.push_back(id);
    }

    virtual void ClearSelectedLists() {
        this->SetSelectedAmount(0);
        selectedUIList.clear();
        selectedDataList.clear();
        selectedIdList.clear();
    }

    // The lists themselves, rebuilt first when a selection changed.
    std::vector<engine::Ref<T>>& GetSelectedUIList() {
        MakeSelectedLists();
        return selectedUIList;
    }
    std::vector<U>& GetSelectedDataList() {
        MakeSelectedLists();
        return selectedDataList;
    }
    std::vector<std::string>& GetSelectedIdList() {
        MakeSelectedLists();
        return selectedIdList;
    }
};

}  // namespace vantorra::ui
