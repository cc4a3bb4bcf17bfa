// Collider: registration with the world's physics, and the per-collider queries.
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TriggerListener.h"

namespace vantorra::engine {

// Slow path of CurrentWorldShape, taken when no shape is kept or the pose version has moved on.
const ColliderShape* Collider::RebuildWorldShape() const {
    const GameObject* owner = Owner();
    // Working the pose out first leaves it clean, so any later move changes the version.
    owner->WorldPose();
    const uint64_t version = owner->PoseVersion();
    if (version != shapeVersion_) {
        const char* why = "";
        shapeBuilt_ = BuildShape(shape_, why);
        ++shapeBuilds_;
        // A failed build is stamped too, so a collider without volume is not built again until it
        // moves or is edited.
        shapeVersion_ = version;
        if (!shapeBuilt_) Warn(why);
    }
    return shapeBuilt_ ? &shape_ : nullptr;
}

// Copies the kept shape, so the result outlives later rebuilds; `out` is left untouched on false.
bool Collider::WorldShape(ColliderShape& out) const {
    const ColliderShape* shape = CurrentWorldShape();
    if (shape != nullptr) out = *shape;
    return shape != nullptr;
}

const std::vector<Collider::Listener>& Collider::OwnerListeners() const {
    const uint64_t version = Owner()->ComponentsVersion();
    if (version != listenersVersion_) {
        // The list is refilled in place, so a reference returned earlier shows the new contents.
        listenersVersion_ = version;
        listeners_.clear();
        for (const auto& component : Owner()->Components()) {
            if (auto* listener = dynamic_cast<TriggerListener*>(component.get())) {
                listeners_.push_back({component.get(), listener});
            }
        }
    }
    return listeners_;
}

void Collider::Warn(const char* why) const {
    if (warnedEmpty_) return;
    // Stays set even if the collider gains a volume later, so losing it again logs nothing.
    warnedEmpty_ = true;
    Log::Warning(
        fmt::format("{} on \"{}\" has no volume ({}); it takes no part in triggers or "
                    "ray casts until it is given a size",
                    KindName(), Owner()->Path(), why));
}

// Unlike the physics step's pairing, this ignores trigger flags, owners and whether either
// collider is enabled.
bool Collider::Intersects(const Collider& other) const {
    ColliderShape a, b;
    if (!WorldShape(a) || !other.WorldShape(b)) return false;
    return ShapesOverlap(a, b);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const auto unit = UnitRay(ray);
    // Written as a negation so that a NaN distance is refused along with negative ones; infinity
    // passes.
    if (!unit || !(maxDistance >= 0)) return std::nullopt;
    ColliderShape shape;
    if (!WorldShape(shape)) return std::nullopt;
    const auto distance = RaycastShape(shape, unit->origin, unit->direction, maxDistance);
    if (!distance) return std::nullopt;
    return RaycastHit{Ref<Collider>(const_cast<Collider*>(this)), unit->GetPoint(*distance),
                      *distance};
}

void Collider::OnEnable() {
    PhysicsWorld::Acquire(GetWorld()).Add(*this);
}

void Collider::OnDisable() {
    // Find, not Acquire, so that disabling never creates a physics world. Outside a step, Remove
    // destroys the physics world when this was its last collider and no body is left, so `physics`
    // must not be used afterwards.
    if (PhysicsWorld* physics = PhysicsWorld::Find(GetWorld())) physics->Remove(*this);
}

}  // namespace vantorra::engine
