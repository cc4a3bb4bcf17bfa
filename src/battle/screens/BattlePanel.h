// BattlePanel: a UI panel that the battle manager can show and hide through its screen interface.
#pragma once

#include "battle/BattleScreens.h"

namespace vantorra::battle::screens {

template <class Panel>
class BattlePanel : public Panel, public IBattlePanel {
public:
    void Show() override { Panel::Show(); }
    void Hide() override { Panel::Hide(); }
    bool IsVisible() override { return Panel::IsVisible(); }
    bool IsVisible() const override { return const_cast<BattlePanel*>(this)->Panel::IsVisible(); }
};

}  // namespace vantorra::battle::screens
