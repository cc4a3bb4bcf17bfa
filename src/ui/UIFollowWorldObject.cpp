// Following a world object.
#include "ui/UIFollowWorldObject.h"

#include "engine/widgets/Camera.h"

namespace vantorra::ui {

using namespace engine;

void UIFollowWorldObject::Awake() {
    follower_ = Owner()->GetComponent<UIFollowWorldPosition>();
    if (!follower_) follower_ = Owner()->AddComponent<UIFollowWorldPosition>();
    const Camera* camera = Camera::Main();
    const Vector3 from = camera != nullptr ? camera->Owner()->Position() : Vector3::Zero();
    follower_->targetPosition = from - Vector3::Up() * 10000;
}

void UIFollowWorldObject::LateUpdate() {
    UIFollowWorldPosition* follower = follower_.Get();
    if (follower == nullptr) return;
    if (const GameObject* target = targetObject.Get()) {
        follower->targetPosition = target->Position();
        // The follower may have placed itself before this ran; place it again so the widget is
        // never a frame behind its target.
        if (follower->IsActiveAndEnabled()) follower->FollowNow();
    }
}

}  // namespace vantorra::ui
