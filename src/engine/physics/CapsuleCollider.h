// CapsuleCollider: a capsule volume (a character's body and tap target), given in its object's
// local space by centre, radius, height and the axis it stands along.
#pragma once

#include "engine/physics/Collider.h"

namespace vantorra::engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        turned_.valid = false;
        ShapeChanged();
    }
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        turned_.valid = false;
        ShapeChanged();
    }
    // End to end, the rounded caps included; a height below twice the radius makes a sphere.
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        turned_.valid = false;
        ShapeChanged();
    }
    CapsuleAxis Axis() const { return axis_; }
    void SetAxis(CapsuleAxis axis) {
        axis_ = axis;
        turned_.valid = false;
        ShapeChanged();
    }

    engine::Bounds Bounds() const override;

    // The part of the world capsule that follows from the object's rotation and scale alone.
    struct Turned {
        Quaternion rotation;
        Vector3 scale;
        Vector3 offset;     // of the centre from the object's position
        Vector3 direction;  // of the segment
        float halfSegment = 0;
        float radius = 0;
        bool valid = false;
    };

protected:
    bool BuildShape(ColliderShape& out, const char*& why) const override;
    const char* KindName() const override { return "CapsuleCollider"; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
    mutable Turned turned_;  // as of the last build, kept while the rotation and scale stay
};

}  // namespace vantorra::engine
