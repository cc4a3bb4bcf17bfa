// Reward items dialog lines.
#include "app/UIRewardItemsDialog.h"

#include "data/BaseItem.h"

namespace vantorra::app {

// Keeps the whole list before touching the text, so Items() answers even when no text widget is
// set. Null entries stay in the list but give no line.
void UIRewardItemsDialog::SetItems(std::vector<std::shared_ptr<const player::PlayerItem>> items) {
    items_ = std::move(items);
    if (!textItems) return;
    std::string lines;
    for (const auto& item : items_) {
        if (item == nullptr) continue;
        const data::BaseItem* definition = item->ItemData();
        if (!lines.empty()) lines += "\n";
        // Without a definition or a title the data id stands in, so an item with id "potion" and
        // amount 3 reads "potion x3".
        lines += (definition != nullptr && !definition->title.empty() ? definition->LocalTitle()
                                                                      : item->DataId()) +
                 " x" + std::to_string(item->Amount());
    }
    textItems->SetText(lines);
}

}  // namespace vantorra::app
