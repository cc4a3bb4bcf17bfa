// CapsuleCollider: from local centre, radius, height and axis to a world-space capsule.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/physics/Shapes.h"

namespace vantorra::engine {

namespace {
// Turns a capsule's local settings and its object's pose into a world-space segment and radius.
// Geometry does this for both Bounds and BuildShape, so an accepted capsule gets the same box from
// either. Only BuildShape rejects unusable sizes.
struct CapsuleGeometry {
    Vector3 a, b;
    float radius;
};

// Scaled as the object is: the height follows the scale along the axis, the radius the larger of
// the two scales across it, so the capsule always stays round. Everything here but the position
// follows from the rotation and the scale alone.
CapsuleCollider::Turned Turn(const GameObject::Pose& pose, Vector3 center, float radius,
                             float height, CapsuleAxis axis) {
    const Vector3 s = pose.scale;
    const float sx = std::fabs(s.x), sy = std::fabs(s.y), sz = std::fabs(s.z);
    float along = sy, across = std::max(sx, sz);
    Vector3 local = Vector3::Up();
    if (axis == CapsuleAxis::X) {
        along = sx;
        across = std::max(sy, sz);
        local = Vector3::Right();
    } else if (axis == CapsuleAxis::Z) {
        along = sz;
        across = std::max(sx, sy);
        local = Vector3::Forward();
    }
    CapsuleCollider::Turned turned;
    turned.rotation = pose.rotation;
    turned.scale = pose.scale;
    turned.radius = radius * across;
    turned.halfSegment = std::max(height * along * 0.5f - turned.radius, 0.0f);
    turned.offset = pose.rotation * Vector3::Scale(pose.scale, center);
    turned.direction = pose.rotation * local;
    turned.valid = true;
    return turned;
}

CapsuleGeometry Place(Vector3 position, const CapsuleCollider::Turned& turned) {
    const Vector3 c = position + turned.offset;
    return {c - turned.direction * turned.halfSegment, c + turned.direction * turned.halfSegment,
            turned.radius};
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// The capsule reaches exactly r past its outermost endpoint on each world axis, so the box is
// tight at any rotation.
engine::Bounds AroundSegment(Vector3 a, Vector3 b, float r) {
    const Vector3 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
    const Vector3 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
    return engine::Bounds::FromMinMax(lo, hi);
}
}  // namespace

engine::Bounds CapsuleCollider::Bounds() const {
    const GameObject::Pose& pose = Owner()->WorldPose();
    const auto g =
        Place(pose.position, Turn(pose, center_, std::max(radius_, 0.0f), height_, axis_));
    return AroundSegment(g.a, g.b, g.radius);
}

bool CapsuleCollider::BuildShape(ColliderShape& out, const char*& why) const {
    if (!(radius_ > 0) || !std::isfinite(radius_) || !std::isfinite(height_)) {
        why = "its radius is zero, negative or not a number";
        return false;
    }
    // A walker moves without turning (or turns once at the start): while the rotation and the
    // scale are bit for bit the last build's, so is everything worked out from them.
    const GameObject::Pose& pose = Owner()->WorldPose();
    if (!turned_.valid || !SameBits(pose.rotation, turned_.rotation) ||
        !SameBits(pose.scale, turned_.scale)) {
        turned_ = Turn(pose, center_, radius_, height_, axis_);
    }
    const auto g = Place(pose.position, turned_);
    if (!(g.radius > 0)) {
        why = "its object is scaled to zero across the capsule";
        return false;
    }
    out.kind = ColliderShape::Kind::Capsule;
    out.a = g.a;
    out.b = g.b;
    out.radius = g.radius;
    out.bounds = AroundSegment(g.a, g.b, g.radius);
    return true;
}

}  // namespace vantorra::engine
