// Skill views: one skill's title, description and icon (BaseUISkill / UISkill), lists of them,
// and UIItemSkillList, which shows the skills of whatever hero an item view shows.
#pragma once

#include <functional>
#include <vector>

#include "data/Skill.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "screens/ScreenDrawing.h"
#include "screens/ScreenServices.h"
#include "screens/UIItem.h"
#include "ui/UIDataItemList.h"

namespace vantorra::screens {

// Puts skill records on screen, singly or as a list, for a record type with an id, texts and an
// icon. A list is rebuilt from scratch: the old views go, records of the wanted kind are picked
// out by their runtime type, and each usable one gets a view keyed by its id. The item-bound
// component at the end drives such a list: it subscribes to its item view's update event and
// refills or hides the list when that event fires.
template <class T>
class BaseUISkill : public ui::UIDataItem<const T*> {
public:
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> imageIcon;

    void UpdateData() override { Draw(this->data); }
    void Clear() override { Draw(nullptr); }
    bool IsEmpty() const override { return this->data == nullptr || this->data->Id().empty(); }
    void ShowDataOnMessageDialog() {
        if (this->data != nullptr)
            ScreenServices::ShowMessageDialog(this->data->LocalTitle(), this->data->LocalDescription());
    }

private:
    void Draw(const T* skill) {
        SetText(textTitle, skill ? skill->LocalTitle() : "");
        SetText(textDescription, skill ? skill->description : "");
        DrawIcon(imageIcon.Get(), skill ? &skill->icon : nullptr);
    }
};

class UISkill : public BaseUISkill<data::Skill> {};

template <class TUI, class TSkill>
class BaseUISkillList : public ui::UIDataItemList<TUI, const TSkill*> {
public:
    using ui::UIDataItemList<TUI, const TSkill*>::SetListItem;

    // Skills of another kind than TSkill are left out.
    void SetListItems(const std::vector<const data::BaseSkill*>& list,
                      const std::function<void(TUI*)>& onSetListItem = {}) {
        this->ClearListItems();
        for (const data::BaseSkill* skill : list) {
            // The cast gives null for a skill of another kind and for a null entry alike, so one
            // test skips both.
            const auto* typed = dynamic_cast<const TSkill*>(skill);
            if (typed == nullptr) continue;
            TUI* view = SetListItem(typed);
            if (view != nullptr && onSetListItem) onSetListItem(view);
        }
    }
    // Returns null for a null skill or one without an id, since the id is the view's key. The
    // inner call picks the inherited overload that takes the id, not this one.
    TUI* SetListItem(const TSkill* skill) {
        if (skill == nullptr || skill->Id().empty()) return nullptr;
        TUI* view = SetListItem(skill->Id());
        if (view != nullptr) view->SetData(skill);
        return view;
    }
};

class UISkillList : public BaseUISkillList<UISkill, data::Skill> {};

class UIItemSkillList : public engine::Component {
public:
    engine::Ref<UIItem> uiItem;
    engine::Ref<UISkillList> uiSkillList;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();
    void OnItemUpdate(ui::UIDataItem<>* ui);
};

}  // namespace vantorra::screens
