// Following a world point.
#include "ui/UIFollowWorldPosition.h"

#include "engine/GameObject.h"
#include "engine/widgets/Camera.h"

namespace vantorra::ui {

using namespace engine;

void UIFollowWorldPosition::Awake() {
    group_ = Owner()->GetComponent<CanvasGroup>();
    if (!group_) group_ = Owner()->AddComponent<CanvasGroup>();
    rect_ = RectOf(Owner());
    // Hidden through alpha rather than deactivation, so LateUpdate() still runs and can place it.
    group_->SetAlpha(0);
}

void UIFollowWorldPosition::FollowNow() {
    const Camera* camera = Camera::Main();
    RectTransform* rect = rect_.Get();
    // Leaves before the reveal below, so a widget that was never placed stays transparent until a
    // main camera exists.
    if (camera == nullptr || rect == nullptr) return;
    const Vector3 screen = camera->WorldToScreenPoint(targetPosition);
    rect->SetPosition({screen.x, screen.y});
    // Alpha is raised only once; later changes made through Group() are not overwritten.
    if (!alreadyShown) {
        if (CanvasGroup* group = group_.Get()) group->SetAlpha(1);
        alreadyShown = true;
    }
}

}  // namespace vantorra::ui
