// BoxCollider: a box volume given in its object's local space by centre and size; scenery pieces
// report their extent through its bounds.
#pragma once

#include "engine/physics/Collider.h"

namespace vantorra::engine {

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        ShapeChanged();
    }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) {
        size_ = size;
        ShapeChanged();
    }

    // The box as the object stands: a rotated box reports the axis-aligned box around it.
    engine::Bounds Bounds() const override;

protected:
    bool BuildShape(ColliderShape& out, const char*& why) const override;
    const char* KindName() const override { return "BoxCollider"; }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace vantorra::engine
