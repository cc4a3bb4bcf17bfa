// TriggerListener: what a component implements to hear trigger contacts of the colliders on its
// own object. The physics world (PhysicsWorld.h) calls it; see there for when and in what order.
#pragma once

namespace vantorra::engine {

class Collider;

// Mix it into a component: `class Mover : public Component, public TriggerListener`. Only
// components that are enabled on an active object hear anything.
class TriggerListener {
public:
    // The first physics step at which `other` overlaps a collider of this object.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Every physics step while they overlap, the step of the enter included.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    // The first physics step at which they no longer overlap.
    virtual void OnTriggerExit(Collider& other) { (void)other; }

protected:
    TriggerListener() = default;
    ~TriggerListener() = default;
};

}  // namespace vantorra::engine
