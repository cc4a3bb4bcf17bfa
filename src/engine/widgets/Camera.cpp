// Camera projections.
#include "engine/widgets/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Screen.h"

namespace vantorra::engine {

namespace {
// Cameras enter a shared list when enabled and leave it when disabled, and Main() searches that
// list. Projection works in the object's local frame: world points become viewport coordinates and
// then pixels, while rays take the reverse path, from pixels to viewport to world. Both directions
// read the same pixel rectangle, aspect and lens settings, so changing one formula means changing
// its inverse.
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}
float TanHalfFov(float degrees) {
    return std::tan(degrees * 0.5f * std::numbers::pi_v<float> / 180.0f);
}
}  // namespace

void Camera::OnEnable() {
    Live().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Live(), this);
}

// isMain_ starts true, so among cameras left at the default the one enabled earliest wins.
Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    const World& world = World::Current();
    Camera* first = nullptr;
    for (Camera* camera : Live()) {
        if (&camera->GetWorld() != &world || camera->IsDestroyed()) continue;
        if (camera->isMain_) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const GameObject* o = Owner();
    const Vector3 p = o->Rotation().Inverse() * (world - o->Position());
    const float aspect = Aspect();
    float nx, ny;
    if (orthographic_) {
        nx = p.x / (orthographicSize_ * aspect);
        ny = p.y / orthographicSize_;
    } else {
        // Keeps the divisions finite at the camera plane. The returned z stays unclamped and is
        // negative behind the camera, where x and y come out mirrored, so callers need to test it.
        const float depth = std::abs(p.z) > 1e-6f ? p.z : 1e-6f;
        const float t = TanHalfFov(fieldOfView_);
        nx = p.x / (depth * t * aspect);
        ny = p.y / (depth * t);
    }
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const GameObject* o = Owner();
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const float aspect = Aspect();
    const Quaternion rotation = o->Rotation();
    if (orthographic_) {
        // Orthographic rays share one direction; the viewport point only shifts where they start.
        const Vector3 local{nx * orthographicSize_ * aspect, ny * orthographicSize_, near_};
        return {o->Position() + rotation * local, (rotation * Vector3::Forward()).Normalized()};
    }
    const float t = TanHalfFov(fieldOfView_);
    const Vector3 direction = (rotation * Vector3{nx * t * aspect, ny * t, 1}).Normalized();
    // Starts on the near plane, as a pick ray should not hit what is behind the lens.
    const Vector3 onNear = rotation * Vector3{nx * t * aspect * near_, ny * t * near_, near_};
    return {o->Position() + onNear, direction};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Rect r = PixelRect();
    // An empty viewport maps to its lower-left corner instead of dividing by zero.
    const Vector2 v{r.width > 0 ? (screen.x - r.x) / r.width : 0,
                    r.height > 0 ? (screen.y - r.y) / r.height : 0};
    return ViewportPointToRay(v);
}

Rect Camera::LetterboxViewport(float screenWidth, float screenHeight, float targetAspect) {
    // The aspect test is written as a negation so that NaN also gets the full screen.
    if (screenWidth <= 0 || screenHeight <= 0 || !(targetAspect > 0)) return {0, 0, 1, 1};
    const float screenAspect = screenWidth / screenHeight;
    if (screenAspect > targetAspect) {
        // For a 1600x720 screen and a 16:9 target, w = 1.778 / 2.222 = 0.8, which leaves 0.1 of
        // the width on each side.
        const float w = targetAspect / screenAspect;  // bars left and right
        return {(1 - w) / 2, 0, w, 1};
    }
    const float h = screenAspect / targetAspect;  // bars above and below
    return {0, (1 - h) / 2, 1, h};
}

}  // namespace vantorra::engine
