// UIDataItem<T>: a view bound to one record. It is polled, not pushed: every frame it compares the
// record it holds (`data`) with the one it last drew (`dirtyData`) by identity and redraws when
// they differ; the selection mark and the "empty" placeholder follow the same way.
//   view->SetData(record);  // redraws at once, even for the record it already shows
//   view->data = record;    // redraws on the next frame, only if it is another record object
// T is the handle a view holds: std::shared_ptr<const PlayerItem> for player records, a plain
// const pointer for definitions the database owns; comparing handles compares identity.
// UIDataItem<> is the untyped base that events and lists see.
#pragma once

#include <any>
#include <string>

#include "engine/Event.h"
#include "engine/widgets/ViewportCulling.h"
#include "localisation/LanguageManager.h"
#include "ui/UIBase.h"

namespace vantorra::ui {

enum class UIDataItemClickMode : int { Default = 0, Selection = 1, Disable = 2 };

template <class T = void>
class UIDataItem;
template <class T = void>
class UIList;

using UIDataItemEvent = engine::Event<UIDataItem<>*>;

template <>
class UIDataItem<void> : public UIBase {
public:
    bool selected = false;
    bool dirtySelected = false;
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::GameObject> emptyInfoObject;
    UIDataItemClickMode clickMode = UIDataItemClickMode::Default;
    UIDataItemEvent eventClick;
    UIDataItemEvent eventSelect;
    UIDataItemEvent eventDeselect;
    UIDataItemEvent eventUpdate;
    // Set by a selectable list that owns the view.
    engine::Ref<UIList<>> list;
    // Set by any list that made the view as one of its entries.
    bool listEntry = false;

    virtual std::any GetData() const = 0;
    // What the record is of: an owned item's data id, else the record's own id (a definition's,
    // a player's), so a script can pick an entry by what it shows rather than by where a sort put
    // it; "" without a record.
    virtual std::string DefinitionId() const { return {}; }
    virtual bool Selected() const { return selected; }
    virtual void SetSelected(bool value) { selected = value; }

    // Runs the per-frame step now: a list entry switched back on as it scrolls into sight
    // redraws before it is painted, not a frame later.
    void CatchUp() { Update(); }

    // Bound to the view's main button in layouts.
    virtual void OnClick() = 0;
    virtual void Select(bool invokeEvent) = 0;
    virtual void Deselect(bool invokeEvent) = 0;
    virtual void Click(bool invokeEvent) = 0;

protected:
    // The click rules shared by every view; see UIDataItem<T>::OnClick.
    void HandleClick();
};

template <class T>
class UIDataItem : public UIDataItem<> {
public:
    T data{};
    T dirtyData{};

    std::any GetData() const override { return data; }
    std::string DefinitionId() const override {
        if constexpr (requires(const T& d) { d->DataId(); }) {
            return data ? std::string(data->DataId()) : std::string();
        } else if constexpr (requires(const T& d) { d->Id(); }) {
            return data ? std::string(data->Id()) : std::string();
        } else {
            return {};
        }
    }
    bool IsDirty() const { return !(data == dirtyData); }

    // Stores the record and redraws at once; a list entry culled out of sight redraws when it
    // comes back instead (its record differs from the one it drew, or it never drew).
    void SetData(T newData) {
        data = std::move(newData);
        if (listEntry && engine::ViewportCulling::IsCulled(*Owner())) return;
        ForceUpdate();
    }
    void ForceUpdate() { UpdateLogic(); }
    void UpdateLogic() {
        Clear();
        UpdateData();
        dirtyData = data;
        eventUpdate.Invoke(this);
    }

    // Default: a plain click. Selection: flips the selection, unless the list's limit is reached
    // and this view is not selected. Disable: nothing.
    void OnClick() override { HandleClick(); }
    void Select(bool invokeEvent) override {
        SetSelected(true);
        if (invokeEvent) eventSelect.Invoke(this);
    }
    void Deselect(bool invokeEvent) override {
        SetSelected(false);
        if (invokeEvent) eventDeselect.Invoke(this);
    }
    // A plain click also clears the view's selection mark.
    void Click(bool invokeEvent) override {
        SetSelected(false);
        if (invokeEvent) eventClick.Invoke(this);
    }

    // Draw `data` into the widgets; reset them to the empty look; is there nothing to show?
    virtual void UpdateData() = 0;
    virtual void Clear() = 0;
    virtual bool IsEmpty() const = 0;

protected:
    void Awake() override {
        UIBase::Awake();
        if (auto* mark = selectedObject.Get()) mark->SetActive(false);
        if (auto* empty = emptyInfoObject.Get()) empty->SetActive(false);
    }
    // The per-frame step: redraw on a new record or a new language (the definitions' titles
    // read the table when drawn), then the selection mark, then the placeholder.
    void Update() override {
        const std::string& language = app::LanguageManager::CurrentLanguageKey();
        if (IsDirty() || language != drawnLanguage_) {
            drawnLanguage_ = language;
            UpdateLogic();
        }
        if (Selected() != dirtySelected) {
            if (auto* mark = selectedObject.Get()) mark->SetActive(Selected());
            dirtySelected = Selected();
        }
        if (auto* empty = emptyInfoObject.Get()) empty->SetActive(IsEmpty());
    }

private:
    std::string drawnLanguage_ = app::LanguageManager::CurrentLanguageKey();
};

}  // namespace vantorra::ui
