// Following, steering and letterboxing cameras.
#include "app/input/FollowCamera.h"

#include <algorithm>

#include "app/input/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Screen.h"

namespace vantorra::app {

using engine::Quaternion;
using engine::Vector3;

// Places cameras and shapes their picture. FollowCameraControls finds or adds a FollowCamera on
// the driven camera's object, gives it starting angles and distance, then on each LateUpdate
// pushes target, offset, damping and input changes into it. FollowCamera turns those values into a
// position on its fixed step, so input shows from the next fixed step on. ResponsiveCamera works
// apart from both and only sets the viewport.
void FollowCamera::FixedUpdate() {
    const engine::GameObject* followed = target.Get();
    // Without a target the camera looks at targetOffset as a point measured from the world origin.
    const Vector3 targetPoint = (followed != nullptr ? followed->Position() : Vector3{}) + targetOffset;
    if (zoomByAspectRatio && zoomByAspectRatioHeight != 0 && engine::Screen::Height() > 0) {
        const float screenRatio = static_cast<float>(engine::Screen::Width()) /
                                  static_cast<float>(engine::Screen::Height());
        const float designedRatio = zoomByAspectRatioWidth / zoomByAspectRatioHeight;
        // Replaces zoomDistance on every step, including any zoom from the controls. Designed for
        // 16:9, a 4:3 screen gives 1 - 0.75 = 0.25 and a distance of 5; a screen at least as wide
        // as designed gives 0 or less, so the minimum decides.
        zoomDistance = 20 * std::max(zoomByAspectRatioMin, 1 - screenRatio / designedRatio);
    }
    const float heading =
        useTargetYRotation && followed != nullptr ? followed->Rotation().EulerAngles().y : yRotation;
    const Vector3 forward = Quaternion::Euler(xRotation, heading, 0) * Vector3::Forward();
    const Vector3 wanted = targetPoint - forward * zoomDistance;
    const float step = engine::FrameTime::kFixedDeltaTime;
    // Covers a fraction of the remaining gap, so the camera slows as it arrives: a product of 0.04
    // closes 4 percent of the gap per step.
    Owner()->SetPosition(Vector3::Lerp(Owner()->Position(), wanted, damping * step));
    Owner()->LookAt(targetPoint);
}

void FollowCameraControls::Start() {
    if (!targetCamera) targetCamera = engine::Camera::Main();
    engine::Camera* camera = targetCamera.Get();
    if (camera == nullptr) {
        engine::Log::Warning("FollowCameraControls on \"" + Owner()->Path() +
                             "\" found no camera to drive; set targetCamera or add a main camera");
        return;
    }
    auto* follow = camera->Owner()->GetComponent<FollowCamera>();
    if (follow == nullptr) follow = camera->Owner()->AddComponent<FollowCamera>();
    followCamera_ = follow;
    follow->xRotation = startXRotation;
    follow->yRotation = startYRotation;
    follow->zoomDistance = startZoomDistance;
}

void FollowCameraControls::LateUpdate() {
    FollowCamera* follow = followCamera_.Get();
    if (follow == nullptr) return;
    follow->target = target;
    follow->targetOffset = targetOffset;
    follow->damping = damping;
    if (updateRotation) {
        // Subtracted, so a positive "Mouse Y" lowers the angle. On the device axes, ten pixels
        // make 1, which at the default speed changes it by 5.
        follow->xRotation -= InputManager::GetAxis("Mouse Y") * rotationSpeed;
        // The minimum must not exceed the maximum, as std::clamp requires. Both default to 0, so a
        // limit switched on without a range holds the angle at 0.
        if (limitXRotation) follow->xRotation = std::clamp(follow->xRotation, minXRotation, maxXRotation);
        follow->yRotation += InputManager::GetAxis("Mouse X") * rotationSpeed;
        if (limitYRotation) follow->yRotation = std::clamp(follow->yRotation, minYRotation, maxYRotation);
    }
    if (updateZoom) {
        follow->zoomDistance += InputManager::GetAxis("Mouse ScrollWheel") * zoomSpeed;
        if (limitZoomDistance) {
            follow->zoomDistance = std::clamp(follow->zoomDistance, minZoomDistance, maxZoomDistance);
        }
    }
}

void ResponsiveCamera::LateUpdate() {
    auto* camera = Owner()->GetComponent<engine::Camera>();
    if (camera == nullptr || targetHeight == 0 || targetWidth == 0) return;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (width <= 0 || height <= 0) return;
    const float ratio = (static_cast<float>(width) / static_cast<float>(height)) /
                        (targetWidth / targetHeight);
    if (ratio >= 1) {
        const float w = 1 / ratio;
        // Screen wider than designed: full height with bars at the sides. A 32:9 screen for a 16:9
        // target gives ratio 2, width 0.5 and a left edge at 0.25.
        camera->SetViewportRect({(1 - w) / 2, 0, w, 1});
    } else {
        // Screen narrower than designed: full width with bars above and below. A square screen for
        // 16:9 gives height 0.5625, starting at 0.21875.
        camera->SetViewportRect({0, (1 - ratio) / 2, 1, ratio});
    }
}

}  // namespace vantorra::app
