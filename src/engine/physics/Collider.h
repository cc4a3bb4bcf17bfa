// Collider: the base of the capsule and box volumes (CapsuleCollider.h, BoxCollider.h): trigger
// flag, world bounds, exact overlap and ray tests. Enabled colliders on active objects belong to
// their world's physics (PhysicsWorld.h), which reports trigger contacts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shapes.h"

namespace vantorra::engine {

struct RaycastHit;
class TriggerListener;

class Collider : public Component {
public:
    // A trigger is a volume that others pass through; overlaps involving at least one trigger
    // are reported to both objects. Two plain colliders never report anything (nothing here
    // pushes bodies apart).
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) {
        if (isTrigger != isTrigger_) ++edits_;
        isTrigger_ = isTrigger;
    }

    // The world-space axis-aligned box around the volume, as the object stands now.
    virtual engine::Bounds Bounds() const = 0;

    // Whether the two volumes overlap now (touching counts). A collider without volume overlaps
    // nothing.
    bool Intersects(const Collider& other) const;
    // Where the ray enters this volume within maxDistance; empty when it misses, starts inside,
    // or has no direction.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // The world-space shape; false (and one warning per collider) when the volume is empty.
    bool WorldShape(ColliderShape& out) const;
    // The same without a copy: the collider's own kept shape, valid until it or its object next
    // changes; nullptr when the volume is empty.
    const ColliderShape* CurrentWorldShape() const {
        // A pose goes up a version whenever it turns stale, so a version still equal to the one
        // the shape was built at means the object has not moved since, and its pose need not be
        // asked (the physics asks every collider at each step where anything moved).
        if (shapeVersion_ != 0 && Owner()->PoseVersion() == shapeVersion_) {
            return shapeBuilt_ ? &shape_ : nullptr;
        }
        return RebuildWorldShape();
    }

protected:
    Collider() = default;
    // Fills the shape; false when the authored size gives no volume (the reason goes in `why`).
    virtual bool BuildShape(ColliderShape& out, const char*& why) const = 0;
    virtual const char* KindName() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call it when their size or placement changes: the kept shape is stale.
    void ShapeChanged() {
        shapeVersion_ = 0;
        ++edits_;
    }
    void Warn(const char* why) const;
    const ColliderShape* RebuildWorldShape() const;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    mutable bool warnedEmpty_ = false;
    // The world shape as last built, for the owner's pose version shapeVersion_ (0: none kept);
    // the physics asks every collider each step, and most have not moved since the last.
    mutable ColliderShape shape_;
    mutable bool shapeBuilt_ = false;
    mutable uint64_t shapeVersion_ = 0;
    // Goes up each time the shape is built again, so the physics can tell that no collider has
    // changed since its last step (a size change can rebuild at the same pose version).
    mutable uint64_t shapeBuilds_ = 0;
    unsigned registeredId_ = 0;  // non-zero while the physics world holds it
    // Goes up on every change of a collider's size, placement on its object or trigger flag, in
    // any world: with it and the world's pose changes as they were, no shape can have changed.
    static inline uint64_t edits_ = 1;
    // The owner's trigger listeners as last found, for the owner's components version
    // listenersVersion_ (0: none kept); finding them takes a cross-cast per component, and the
    // physics asks for them for every contact of every step.
    struct Listener {
        Component* component;
        TriggerListener* listener;
    };
    const std::vector<Listener>& OwnerListeners() const;
    mutable std::vector<Listener> listeners_;
    mutable uint64_t listenersVersion_ = 0;
};

}  // namespace vantorra::engine
