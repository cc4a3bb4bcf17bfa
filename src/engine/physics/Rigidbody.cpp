// Rigidbody: pose access and the per-step move.
#include "engine/physics/Rigidbody.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace vantorra::engine {

// Pose reads and writes go straight to the owning object, while poses queued by MovePosition and
// MoveRotation wait until Step consumes them. Enabling adds the body to its world's physics, and
// disabling removes it.
Vector3 Rigidbody::Position() const {
    return Owner()->Position();
}
void Rigidbody::SetPosition(Vector3 position) {
    Owner()->SetPosition(position);
}
Quaternion Rigidbody::Rotation() const {
    return Owner()->Rotation();
}
void Rigidbody::SetRotation(Quaternion rotation) {
    Owner()->SetRotation(rotation);
}

void Rigidbody::Step(float dt) {
    GameObject& object = *Owner();
    // Each exchange empties its slot, so a queued pose applies once; velocity then adds to it
    // unless the body is kinematic.
    if (pendingRotation_) object.SetRotation(*std::exchange(pendingRotation_, std::nullopt));
    if (pendingPosition_) object.SetPosition(*std::exchange(pendingPosition_, std::nullopt));
    if (!isKinematic_ && velocity_ != Vector3::Zero()) {
        object.SetPosition(object.Position() + velocity_ * dt);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Acquire(GetWorld()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Find(GetWorld())) physics->Remove(*this);
}

}  // namespace vantorra::engine
