// UIList<T>: views of type T kept by entry id, copied from a template under a container.
//   T* view = list->SetListItem(record->Id());   // made once per id, reused afterwards
//   view->SetData(record);
// Entries keep the order they were first added in; that is the order of the selected lists and
// of "the first view". Each entry's object is named after its id, so a test or a script can reach
// it by path ("Canvas/Inventory/Viewport/Content/<id>"). Under a container with a
// ViewportCulling, entries out of sight are switched off and keep their ids, records and
// selection; they draw when they scroll back in. UIList<> is the untyped base.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "ui/UIDataItem.h"

namespace vantorra::ui {

template <>
class UIList<void> : public UIBase {
public:
    int limitSelection = 0;  // 0 or less: no limit
    bool selectable = false;
    bool multipleSelection = false;
    UIDataItemEvent eventSelect;
    UIDataItemEvent eventDeselect;

    // As of the last rebuild of the selected lists.
    int SelectedAmount() const { return selectedAmount_; }

protected:
    void SetSelectedAmount(int amount) { selectedAmount_ = amount; }

private:
    int selectedAmount_ = 0;
};

// Entries by id in insertion order.
template <class T>
class UIEntryMap {
public:
    T* Find(std::string_view id) const {
        const auto found = index_.find(std::string(id));
        return found != index_.end() ? entries_[found->second].second.Get() : nullptr;
    }
    bool Contains(std::string_view id) const { return index_.contains(std::string(id)); }
    void Insert(const std::string& id, T* view) {
        if (const auto found = index_.find(id); found != index_.end()) {
            entries_[found->second].second = view;
            return;
        }
        index_[id] = entries_.size();
        entries_.emplace_back(id, view);
    }
    bool Erase(std::string_view id) {
        const auto found = index_.find(std::string(id));
        if (found == index_.end()) return false;
        const size_t at = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [key, position] : index_) {
            if (position > at) --position;
        }
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // (id, view) pairs in order; a view destroyed from outside reads as nullptr.
    const std::vector<std::pair<std::string, engine::Ref<T>>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, engine::Ref<T>>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

template <class T>
class UIList : public UIList<> {
public:
    UIEntryMap<T> UIEntries;
    engine::Ref<engine::GameObject> emptyInfoObject;
    // The parent of every entry view (the content of a scroll view).
    engine::Ref<engine::GameObject> container;
    // Builds one entry view; its root must carry a T.
    engine::Prefab itemTemplate;

    // No view for an empty id; the existing view for a known id; otherwise a new copy of the
    // template under the container.
    virtual T* SetListItem(const std::string& id) {
        if (id.empty()) return nullptr;
        if (T* existing = UIEntries.Find(id)) return existing;
        // A view destroyed from outside (its container went away) is replaced, not handed out.
        if (!itemTemplate) {
            engine::Log::Error("`Item Template` for " + Owner()->Name() +
                               " has not been set; give the list a template before filling it");
            return nullptr;
        }
        engine::GameObject* parent = container ? container.Get() : Owner();
        // A grid that culls what is out of sight keeps only the cards in view switched on: a
        // card made out of sight is never switched on (nor woken) until it scrolls in. The entry
        // is in UIEntries under its id all the same, with its record and its selection.
        auto* culling = parent->GetComponent<engine::ViewportCulling>();
        const bool startsInactive = itemTemplate.startsInactive;
        if (culling != nullptr) itemTemplate.startsInactive = true;
        engine::GameObject* object = itemTemplate.Instantiate(parent);
        itemTemplate.startsInactive = startsInactive;
        object->SetLocalScale(engine::Vector3::One());
        if (culling == nullptr) object->SetActive(true);
        T* view = object->GetComponent<T>();
        if (view == nullptr) {
            engine::Log::Error("The item template of " + Owner()->Name() +
                               " has no view of the list's type on its root");
            object->GetWorld().Destroy(object);
            return nullptr;
        }
        std::string name = id;
        for (char& c : name) {
            if (c == '/') c = '_';  // keeps paths to entries unambiguous
        }
        object->SetName(std::move(name));
        if constexpr (std::is_base_of_v<UIDataItem<>, T>) view->listEntry = true;
        UIEntries.Insert(id, view);
        if (culling != nullptr) {
            if (!culling->onShow) {
                culling->onShow = [](engine::GameObject& shown) {
                    for (UIDataItem<>* item : shown.GetComponents<UIDataItem<>>()) item->CatchUp();
                };
            }
            culling->Place(*object);
        }
        return view;
    }

    virtual bool RemoveListItem(const std::string& id) {
        if (!UIEntries.Contains(id)) return false;
        T* view = UIEntries.Find(id);
        UIEntries.Erase(id);
        if (view != nullptr) view->GetWorld().Destroy(view->Owner());
        return true;
    }

    virtual void ClearListItems() {
        const auto entries = UIEntries.Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (T* view = it->second.Get()) view->GetWorld().Destroy(view->Owner());
        }
        UIEntries.Clear();
    }

protected:
    void Update() override {
        if (auto* empty = emptyInfoObject.Get()) empty->SetActive(UIEntries.Empty());
    }
};

}  // namespace vantorra::ui
