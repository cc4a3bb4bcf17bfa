// The item detail's skill list.
#include "screens/UISkill.h"

#include "data/CharacterItem.h"

namespace vantorra::screens {

void UIItemSkillList::Awake() {
    Listen();
}

// Again before the first frame: a list added in code gets its item only after Awake ran.
void UIItemSkillList::Listen() {
    if (UIItem* item = uiItem.Get()) {
        engine::Ref<UIItemSkillList> self(this);
        item->eventUpdate.Remove(this, "OnItemUpdate");
        item->eventUpdate.Add(this, "OnItemUpdate", [self](ui::UIDataItem<>* ui) {
            if (UIItemSkillList* list = self.Get()) list->OnItemUpdate(ui);
        });
    }
}

void UIItemSkillList::Start() {
    Listen();
    if (!uiItem && uiSkillList) uiSkillList->Hide();
}

void UIItemSkillList::OnDestroy() {
    if (UIItem* item = uiItem.Get()) item->eventUpdate.Remove(this, "OnItemUpdate");
}

void UIItemSkillList::OnItemUpdate(ui::UIDataItem<>*) {
    UISkillList* list = uiSkillList.Get();
    UIItem* item = uiItem.Get();
    if (list == nullptr || item == nullptr) return;
    const data::CharacterItem* character = item->data ? item->data->CharacterData() : nullptr;
    if (character != nullptr) {
        list->SetListItems(character->skills);
        list->Show();
    } else {
        list->Hide();
    }
}

}  // namespace vantorra::screens
