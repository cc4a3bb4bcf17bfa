// The reward cards.
#include "screens/UIRewardItems.h"

#include <string>

namespace vantorra::screens {

void UIRewardItems::SetItems(const ScreenServices::Items& items) {
    UIItemList* list = uiItemList.Get();
    if (list == nullptr) return;
    list->ClearListItems();
    // Two draws of the same hero are two cards, so each is keyed by its place, not its id.
    int index = 0;
    for (const auto& item : items) {
        if (!item) continue;
        if (UIItem* view = list->SetListItem(std::to_string(index++))) {
            view->notShowInTeamStatus = true;
            view->SetData(item);
        }
    }
}

}  // namespace vantorra::screens
