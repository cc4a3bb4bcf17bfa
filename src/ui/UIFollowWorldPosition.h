// UIFollowWorldPosition: keeps a screen widget over a point of the 3D world, as seen through the
// main camera, after all per-frame updates. It stays invisible until it was first placed, so it
// never shows at a stale place.
#pragma once

#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectTransform.h"

namespace vantorra::ui {

class UIFollowWorldPosition : public engine::Component {
public:
    engine::Vector3 targetPosition;
    bool alreadyShown = false;

    // Places the widget now (also run after all per-frame updates).
    void FollowNow();
    engine::CanvasGroup* Group() const { return group_.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override { FollowNow(); }

private:
    engine::Ref<engine::CanvasGroup> group_;
    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace vantorra::ui
