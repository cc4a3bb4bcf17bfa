// The friend request offered after a win.
#include "battle/screens/UIFriendRequest.h"

#include "screens/UIPlayer.h"

namespace vantorra::battle::screens {

bool UIFriendRequest::Offers(const player::Player& helper) const {
    if (helper.IsFriend()) return false;
    // Asked fresh: the service knows of requests sent from any screen. A service that answers
    // later leaves what it said last.
    vantorra::screens::SentFriendRequests::Reload();
    return !vantorra::screens::SentFriendRequests::Contains(helper.Id());
}

void UIFriendRequest::SetData(std::shared_ptr<player::Player> player) {
    if (vantorra::screens::UIPlayer* view = uiPlayer.Get())
        view->SetData(std::shared_ptr<const player::Player>(std::move(player)));
}

void UIFriendRequest::Bind() {
    engine::Ref<UIFriendRequest> self(this);
    if (vantorra::screens::UIPlayer* view = uiPlayer.Get()) {
        view->eventFriendRequestSuccess.Remove(this, "FriendRequestSuccess");
        view->eventFriendRequestSuccess.Add(this, "FriendRequestSuccess", [self] {
            if (UIFriendRequest* panel = self.Get()) panel->friendRequestSuccess_.Invoke();
        });
    }
    if (engine::Button* close = buttonClose.Get()) {
        close->OnClick().Remove(this, "Close");
        close->OnClick().Add(this, "Close", [self] {
            if (UIFriendRequest* panel = self.Get()) panel->Hide();
        });
    }
}

void UIFriendRequest::Show() {
    Bind();
    UIBase::Show();
}

void UIFriendRequest::Hide() {
    // Read before UIBase::Hide changes it, so a second Hide in a row does not raise the event
    // again.
    const bool wasVisible = UIBase::IsVisible();
    UIBase::Hide();
    if (wasVisible) hidePanel_.Invoke();
}

}  // namespace vantorra::battle::screens
