// Physics queries over the current world (see Physics.h).
#include "engine/physics/Physics.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"

namespace vantorra::engine {

// Screens a ray cast's input before the world's colliders are tested. The overload without a world
// forwards to the other with the current one, and that one passes on the ray from UnitRay, as
// PhysicsWorld::Raycast needs a unit direction.
std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           QueryTriggers triggers) {
    if (!World::HasCurrent()) return std::nullopt;
    return Raycast(World::Current(), ray, maxDistance, triggers);
}

std::optional<RaycastHit> Physics::Raycast(World& world, const Ray& ray, float maxDistance,
                                           QueryTriggers triggers) {
    const auto unit = UnitRay(ray);
    if (!unit) {
        const Vector3 o = ray.origin;
        Log::Warning(
            fmt::format("Physics::Raycast got a ray with no direction (origin {}, {}, {}); "
                        "nothing is hit. Make the ray from two distinct points",
                        o.x, o.y, o.z));
        return std::nullopt;
    }
    // Negated so that NaN is turned away too; zero and infinity pass.
    if (!(maxDistance >= 0)) return std::nullopt;
    // Find, unlike Acquire, creates nothing, so a query leaves a world without physics as it was.
    PhysicsWorld* physics = PhysicsWorld::Find(world);
    if (physics == nullptr) return std::nullopt;
    return physics->Raycast(*unit, maxDistance, triggers);
}

}  // namespace vantorra::engine
