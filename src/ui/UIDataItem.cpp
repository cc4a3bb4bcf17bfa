// The click rules of data views.
#include "ui/UIDataItem.h"

#include "ui/UIList.h"

namespace vantorra::ui {

void UIDataItem<>::HandleClick() {
    switch (clickMode) {
        case UIDataItemClickMode::Default:
            Click(true);
            break;
        case UIDataItemClickMode::Selection: {
            const UIList<>* owner = list.Get();
            if (owner != nullptr && owner->limitSelection > 0 &&
                owner->SelectedAmount() >= owner->limitSelection && !Selected()) {
                return;  // the limit is reached; only a selected view may still change
            }
            SetSelected(!Selected());
            if (Selected()) {
                Select(true);
            } else {
                Deselect(true);
            }
            break;
        }
        case UIDataItemClickMode::Disable:
            break;
    }
}

}  // namespace vantorra::ui
