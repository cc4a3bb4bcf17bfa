// UIFollowWorldObject: feeds the world position of an object to the UIFollowWorldPosition on the
// same widget. Without a target the widget is kept far below the camera, off screen.
#pragma once

#include "engine/GameObject.h"
#include "ui/UIFollowWorldPosition.h"

namespace vantorra::ui {

class UIFollowWorldObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetObject;

    UIFollowWorldPosition* Follower() const { return follower_.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<UIFollowWorldPosition> follower_;
};

}  // namespace vantorra::ui
