// Ray: a half-line from an origin along a unit direction, as cameras make from a screen point and
// Physics::Raycast consumes.
#pragma once

#include "engine/Math.h"

namespace vantorra::engine {

class Ray {
public:
    constexpr Ray() = default;
    // The direction is normalised here; a zero direction stays zero and every cast with it is
    // refused with a log line, since it points nowhere.
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.Normalized()) {}

    Vector3 Origin() const { return origin_; }
    Vector3 Direction() const { return direction_; }
    bool HasDirection() const { return direction_.SqrMagnitude() > 0.5f; }
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_{0, 0, 1};
};

}  // namespace vantorra::engine
