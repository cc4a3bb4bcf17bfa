// Physics: the queries that game code asks of the current world's colliders (ray casts), and the
// hit record they answer with. Stepping and trigger events live in PhysicsWorld.h.
#pragma once

#include <limits>
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ray.h"

namespace vantorra::engine {

class Collider;
class World;

struct RaycastHit {
    Ref<engine::Collider> collider;  // empty once that collider is destroyed
    Vector3 point;                   // where the ray enters the volume
    float distance = 0;              // from the ray's origin to `point`
};

// Taps pick characters through their trigger capsules, so casts see triggers unless told not to.
enum class QueryTriggers { Include, Ignore };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider of the current world that the ray enters within maxDistance; on a tie
    // the one enabled first. Empty when nothing is hit, when no world exists, and (with a warning)
    // when the ray has no direction.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             QueryTriggers triggers = QueryTriggers::Include);
    static std::optional<RaycastHit> Raycast(World& world, const Ray& ray,
                                             float maxDistance = kInfinity,
                                             QueryTriggers triggers = QueryTriggers::Include);
};

}  // namespace vantorra::engine
