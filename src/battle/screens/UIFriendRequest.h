// UIFriendRequest: after a won battle with a helper who is not yet a friend and not asked yet,
// offers to send that player a friend request before the win screen. Sending it (through the
// player view) or passing hides it, and the battle shows the win screen when it hides.
#pragma once

#include <memory>

#include "battle/BattleScreens.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/widgets/Button.h"
#include "ui/UIBase.h"

namespace vantorra::screens {
class UIPlayer;
}

namespace vantorra::battle::screens {

class UIFriendRequest final : public ui::UIBase, public IFriendRequestView {
public:
    engine::Ref<vantorra::screens::UIPlayer> uiPlayer;
    engine::Ref<engine::Button> buttonClose;

    // Not to a friend, nor to a player asked already (the service's sent requests).
    bool Offers(const player::Player& helper) const override;
    void SetData(std::shared_ptr<player::Player> player) override;
    engine::Event<>& OnFriendRequestSuccess() override { return friendRequestSuccess_; }
    engine::Event<>& OnHidePanel() override { return hidePanel_; }
    void Show() override;
    // Tells the battle only when it was showing, so hiding it at creation starts nothing.
    void Hide() override;
    bool IsVisible() override { return UIBase::IsVisible(); }
    bool IsVisible() const override {
        return const_cast<UIFriendRequest*>(this)->UIBase::IsVisible();
    }

private:
    void Bind();
    engine::Event<> friendRequestSuccess_;
    engine::Event<> hidePanel_;
};

}  // namespace vantorra::battle::screens
