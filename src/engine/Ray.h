// Ray: a half-line from an origin along a direction. Cameras make them from screen points and
// the physics casts them (engine/physics/Physics.h).
#pragma once

#include "engine/Math.h"

namespace vantorra::engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length; ray casts normalise it anyway, and refuse a zero one
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vantorra::engine
