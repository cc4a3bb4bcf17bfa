// TargetingRigidbody: drives the physics body on its object in a straight line toward a point and
// notices arrival; battle characters walk with it and projectiles fly with it.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace vantorra::engine {
class GameObject;
class Rigidbody;
}

namespace vantorra::battle {

class TargetingRigidbody final : public engine::Component {
public:
    float speed = 2;
    engine::Vector3 target;

    bool IsMoving() const { return isMoving_; }
    // Nothing starts when the target is where the body already is.
    void StartMove(engine::Vector3 targetPoint, float moveSpeed);
    void StopMove();

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Rigidbody* Body();

    engine::Ref<engine::Rigidbody> body_;
    bool isMoving_ = false;
    engine::Vector3 desiredVelocity_;
    engine::Quaternion desiredRotation_;
    float lastSqrMag_ = 0;
    // What the last turn wrote, so a step that would write it again can pass over it.
    bool turned_ = false;
    engine::Quaternion turnedTo_;
    const engine::GameObject* turnedParent_ = nullptr;
    uint64_t turnedParentVersion_ = 0;
    engine::Quaternion turnedLocal_;
};

}  // namespace vantorra::battle
