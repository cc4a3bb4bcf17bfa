// UIRewardItemsDialog: the dialog that lists the items a player has just received, one line per
// item ("Title x amount"). The game lays the management screens' cards (screens::UIRewardItems)
// over it and keeps the lines hidden for readers of the dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Text.h"
#include "player/PlayerItem.h"
#include "ui/UIBase.h"

namespace vantorra::app {

class UIRewardItemsDialog : public ui::UIBase {
public:
    engine::Ref<engine::Text> textItems;

    void SetItems(std::vector<std::shared_ptr<const player::PlayerItem>> items);
    const std::vector<std::shared_ptr<const player::PlayerItem>>& Items() const { return items_; }

private:
    std::vector<std::shared_ptr<const player::PlayerItem>> items_;
};

}  // namespace vantorra::app
