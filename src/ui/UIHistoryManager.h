// UIHistoryManager: forward and back navigation between panels of one scene. Next(panel) hides the
// current top (or the default entry) and shows the panel; Back() hides the top and shows the one
// below, or the default entry once the history is empty. Two object sets follow whether the
// history is empty (for example a "home" header and a back button).
#pragma once

#include <vector>

#include "ui/UIBase.h"

namespace vantorra::ui {

class UIHistoryManager : public UIBase {
public:
    engine::Ref<UIBase> defaultEntry;
    std::vector<engine::Ref<engine::GameObject>> showingObjectsWhenStayAtDefaultEntry;
    std::vector<engine::Ref<engine::GameObject>> hiddingObjectsWhenStayAtDefaultEntry;

    const std::vector<engine::Ref<UIBase>>& ShownUis() const { return shownUis_; }

    void Next(UIBase* ui);
    void Back();

protected:
    void Awake() override;

private:
    void UpdateObjectSets();
    std::vector<engine::Ref<UIBase>> shownUis_;
};

}  // namespace vantorra::ui
