// Straight-line movement toward a point, stopping once the body has passed it.
#include "battle/TargetingRigidbody.h"

#include <cstring>
#include <limits>

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace vantorra::battle {

namespace {
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(engine::Quaternion)) == 0;
}
}  // namespace

void TargetingRigidbody::Awake() {
    body_ = Owner()->GetComponent<engine::Rigidbody>();
}

engine::Rigidbody* TargetingRigidbody::Body() {
    if (!body_) body_ = Owner()->GetComponent<engine::Rigidbody>();
    return body_.Get();
}

void TargetingRigidbody::StartMove(engine::Vector3 targetPoint, float moveSpeed) {
    speed = moveSpeed;
    target = targetPoint;
    const engine::Vector3 velocity = (target - Owner()->Position()).Normalized() * speed;
    lastSqrMag_ = std::numeric_limits<float>::infinity();
    if (velocity == engine::Vector3::Zero()) return;
    desiredVelocity_ = velocity;
    desiredRotation_ = engine::Quaternion::LookRotation(velocity);
    isMoving_ = true;
}

void TargetingRigidbody::StopMove() {
    desiredVelocity_ = engine::Vector3::Zero();
    if (engine::Rigidbody* body = Body()) body->SetVelocity(engine::Vector3::Zero());
    isMoving_ = false;
}

// The arrival test runs per physics step rather than per drawn frame: the body moves per step, so
// a window at any frame rate and a headless run stop it at the same step, and two projectiles in
// flight land in the same order everywhere (their landing order decides whose damage roll comes
// first).
void TargetingRigidbody::FixedUpdate() {
    if (!isMoving_) return;
    const float d = (target - Owner()->Position()).SqrMagnitude();
    if (d > lastSqrMag_) {
        StopMove();
        return;
    }
    lastSqrMag_ = d;
    if (engine::Rigidbody* body = Body()) {
        body->SetVelocity(desiredVelocity_);
        // The same world rotation under a parent that has not moved gives the local rotation it
        // gave at the last step, bit for bit: then there is nothing to write (working it out
        // takes the parent's inverse and a square root). Anything that turned the object or its
        // parent meanwhile shows in the local rotation or the parent's pose version.
        const engine::GameObject* object = Owner();
        const engine::GameObject* parent = object->Parent();
        const uint64_t parentVersion = parent != nullptr ? parent->PoseVersion() : 0;
        if (!turned_ || parent != turnedParent_ || parentVersion != turnedParentVersion_ ||
            !SameBits(desiredRotation_, turnedTo_) ||
            !SameBits(object->LocalRotation(), turnedLocal_)) {
            body->SetRotation(desiredRotation_);
            turned_ = true;
            turnedTo_ = desiredRotation_;
            turnedParent_ = parent;
            turnedParentVersion_ = parent != nullptr ? parent->PoseVersion() : 0;
            turnedLocal_ = object->LocalRotation();
        }
    }
}

}  // namespace vantorra::battle
