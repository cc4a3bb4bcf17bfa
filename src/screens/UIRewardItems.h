// UIRewardItems: the cards of the items a player has just received (a loot box's draw), laid over
// the game instance's reward dialog. The shop hands the items through ScreenServices.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "screens/ScreenServices.h"
#include "screens/UIItem.h"

namespace vantorra::screens {

class UIRewardItems : public engine::Component {
public:
    engine::Ref<UIItemList> uiItemList;

    // One card per record, in the given order; a missing record gets none.
    void SetItems(const ScreenServices::Items& items);
};

}  // namespace vantorra::screens
