// Bounds: an axis-aligned box in world space (centre and extents), what colliders report and what
// the scenery row of the battle is laid out with.
#pragma once

#include <algorithm>

#include "engine/Math.h"

namespace vantorra::engine {

class Bounds {
public:
    constexpr Bounds() = default;
    // `size` is the full width along each axis; the extents are half of it.
    constexpr Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    constexpr Vector3 Center() const { return center_; }
    constexpr void SetCenter(Vector3 center) { center_ = center; }
    constexpr Vector3 Extents() const { return extents_; }
    constexpr void SetExtents(Vector3 extents) { extents_ = extents; }
    constexpr Vector3 Size() const { return extents_ * 2.0f; }
    constexpr void SetSize(Vector3 size) { extents_ = size * 0.5f; }
    constexpr Vector3 Min() const { return center_ - extents_; }
    constexpr Vector3 Max() const { return center_ + extents_; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents_ = (max - min) * 0.5f;
        center_ = min + extents_;
    }

    // Points on the faces count as inside, and boxes that only touch intersect: a scenery piece
    // that ends exactly where the visible strip ends still covers it.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    // Grows the box to take in the point.
    void Encapsulate(Vector3 p) {
        const Vector3 lo = Min(), hi = Max();
        SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                  {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }

    constexpr bool operator==(const Bounds&) const = default;

private:
    Vector3 center_;
    Vector3 extents_;
};

}  // namespace vantorra::engine
