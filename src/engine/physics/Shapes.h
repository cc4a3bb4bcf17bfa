// Internal to the physics library: colliders flattened into world-space shapes, and the overlap
// and ray tests between them. Colliders build these (Collider.h); the physics world and the
// queries use them (PhysicsWorld.cpp, Physics.cpp).
#pragma once

#include <optional>

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"

namespace vantorra::engine {

struct ColliderShape {
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Box;
    // Capsule: the segment between the two sphere centres, and the radius.
    Vector3 a, b;
    float radius = 0;
    // Box: centre, unit axes and half sizes along them (an oriented box).
    Vector3 center;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;
    // World axis-aligned box around either kind.
    Bounds bounds;
};

// Touching counts as overlapping, as with Bounds.
bool ShapesOverlap(const ColliderShape& s, const ColliderShape& t);

// The distance along a unit-direction ray to where it enters the shape, within maxDistance. A ray
// that starts inside the shape does not hit it, so a camera standing inside a large volume still
// taps what lies in front of it.
std::optional<float> RaycastShape(const ColliderShape& shape, Vector3 origin, Vector3 direction,
                                  float maxDistance);

// The ray with a unit direction; empty when its direction is zero or not a number.
std::optional<Ray> UnitRay(const Ray& ray);

// Smallest squared distance between the segments [p1, q1] and [p2, q2].
float SegmentSegmentSqrDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);

}  // namespace vantorra::engine
