// BoxCollider: from local centre and size to a world-space oriented box and its bounds.
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/Shapes.h"

namespace vantorra::engine {

namespace {
void Fill(const GameObject& object, Vector3 center, Vector3 size, ColliderShape& out) {
    const GameObject::Pose pose = object.WorldPose();
    const Quaternion rotation = pose.rotation;
    const Vector3 s = Vector3::Scale(pose.scale, size);
    out.kind = ColliderShape::Kind::Box;
    out.center = pose.position + rotation * Vector3::Scale(pose.scale, center);
    out.axes[0] = rotation * Vector3::Right();
    out.axes[1] = rotation * Vector3::Up();
    out.axes[2] = rotation * Vector3::Forward();
    out.half = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    // Each world extent is what the three rotated half sizes reach along that world axis.
    Vector3 extents;
    for (int i = 0; i < 3; ++i) {
        const float h = i == 0 ? out.half.x : (i == 1 ? out.half.y : out.half.z);
        extents +=
            Vector3{std::fabs(out.axes[i].x), std::fabs(out.axes[i].y), std::fabs(out.axes[i].z)} *
            h;
    }
    out.bounds = engine::Bounds(out.center, extents * 2.0f);
}
}  // namespace

engine::Bounds BoxCollider::Bounds() const {
    ColliderShape shape;
    Fill(*Owner(), center_, size_, shape);
    return shape.bounds;
}

bool BoxCollider::BuildShape(ColliderShape& out, const char*& why) const {
    Fill(*Owner(), center_, size_, out);
    const Vector3 h = out.half;
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z)) {
        why = "its size is not a number";
        return false;
    }
    // A flat box has no inside to overlap; give floors and walls some thickness.
    if (h.x <= 0 || h.y <= 0 || h.z <= 0) {
        why = "its size, or its object's scale, is zero along an axis";
        return false;
    }
    return true;
}

}  // namespace vantorra::engine
