// Rigidbody: a body that the physics world moves every physics step by its velocity (no gravity,
// no forces, no pushing). See PhysicsWorld.h for where in the step it moves.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantorra::engine {

class Rigidbody final : public Component {
public:
    // World units per second of game time: every physics step adds velocity * 0.02 to the
    // object's world position. A behaviour that sets it in FixedUpdate moves the body in that
    // same step.
    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(Vector3 velocity) { velocity_ = velocity; }

    // A kinematic body is not moved by its velocity, only by MovePosition / MoveRotation or by
    // its transform; it still takes part in triggers through its colliders.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }

    // The object's world pose; the setters place it at once.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);

    // Places the body at the next physics step (before velocity is applied).
    void MovePosition(Vector3 position) { pendingPosition_ = position; }
    void MoveRotation(Quaternion rotation) { pendingRotation_ = rotation; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Whether the next step leaves it where it is (most bodies of a battle stand still).
    bool StaysPut() const {
        return !pendingPosition_ && !pendingRotation_ &&
               (isKinematic_ || velocity_ == Vector3::Zero());
    }
    void Step(float dt);

    Vector3 velocity_;
    bool isKinematic_ = false;
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    unsigned registeredId_ = 0;
};

}  // namespace vantorra::engine
