// Overlap and ray tests between world-space capsules and oriented boxes (see Shapes.h).
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantorra::engine {

namespace {

constexpr float kEpsilon = 1e-9f;

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// A point in the box's own frame (origin at its centre, along its axes).
Vector3 ToBoxFrame(const ColliderShape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]),
            Vector3::Dot(d, box.axes[2])};
}
Vector3 DirectionToBoxFrame(const ColliderShape& box, Vector3 d) {
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]),
            Vector3::Dot(d, box.axes[2])};
}

float PointBoxSqrDistance(Vector3 local, Vector3 half) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = Axis(local, i), h = Axis(half, i);
        const float outside = v < -h ? v + h : (v > h ? v - h : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

// Squared distance from the segment p + t*d (t in [0, 1]) to the box [-half, half], both in the
// box's frame. Along the segment the distance is a convex function made of quadratic pieces that
// change where a coordinate crosses a face plane; minimising each piece exactly beats an
// iterative search in both speed and precision.
float SegmentBoxSqrDistance(Vector3 p, Vector3 d, Vector3 half) {
    float breaks[8];
    int count = 0;
    breaks[count++] = 0;
    breaks[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        const float di = Axis(d, i);
        if (std::fabs(di) < kEpsilon) continue;
        for (float face : {-Axis(half, i), Axis(half, i)}) {
            const float t = (face - Axis(p, i)) / di;
            if (t > 0 && t < 1) breaks[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i) {  // at most eight: insertion sort
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j)
            std::swap(breaks[j], breaks[j - 1]);
    }
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < count; ++k) {
        const float lo = breaks[k], hi = breaks[k + 1];
        const float mid = 0.5f * (lo + hi);
        // On this piece every coordinate stays below, inside or above its slab.
        float numerator = 0, denominator = 0;
        for (int i = 0; i < 3; ++i) {
            const float pi = Axis(p, i), di = Axis(d, i), h = Axis(half, i);
            const float v = pi + di * mid;
            if (v < -h || v > h) {
                const float face = v < -h ? -h : h;
                numerator += di * (face - pi);
                denominator += di * di;
            }
        }
        float t = denominator > kEpsilon ? numerator / denominator : lo;
        t = std::clamp(t, lo, hi);
        best = std::min(best, PointBoxSqrDistance(p + d * t, half));
        if (best == 0) break;
    }
    return best;
}

bool CapsuleCapsule(const ColliderShape& s, const ColliderShape& t) {
    const float reach = s.radius + t.radius;
    return SegmentSegmentSqrDistance(s.a, s.b, t.a, t.b) <= reach * reach;
}

bool CapsuleBox(const ColliderShape& capsule, const ColliderShape& box) {
    const Vector3 p = ToBoxFrame(box, capsule.a);
    const Vector3 d = ToBoxFrame(box, capsule.b) - p;
    return SegmentBoxSqrDistance(p, d, box.half) <= capsule.radius * capsule.radius;
}

// Separating axis test between two oriented boxes: the three face normals of each and the nine
// cross products of their edges.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // The small bias keeps near-parallel edges from making a zero axis look separating.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    const Vector3 tw = b.center - a.center;
    const float t[3] = {Vector3::Dot(tw, a.axes[0]), Vector3::Dot(tw, a.axes[1]),
                        Vector3::Dot(tw, a.axes[2])};
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Nearest non-negative root of |origin + t*dir - centre|^2 = radius^2, for an origin outside.
std::optional<float> RaySphere(Vector3 origin, Vector3 dir, Vector3 centre, float radius) {
    const Vector3 oc = origin - centre;
    const float b = Vector3::Dot(oc, dir);
    const float c = Vector3::Dot(oc, oc) - radius * radius;
    const float h = b * b - c;
    if (h < 0) return std::nullopt;
    const float t = -b - std::sqrt(h);
    if (t < 0) return std::nullopt;
    return t;
}

std::optional<float> RayCapsule(const ColliderShape& s, Vector3 origin, Vector3 dir) {
    if (SegmentSegmentSqrDistance(origin, origin, s.a, s.b) <= s.radius * s.radius) {
        return std::nullopt;
    }
    // The capsule is the union of a cylinder and two end spheres; from outside, the first entry
    // into the union is the first entry into any of them.
    std::optional<float> best;
    auto consider = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    consider(RaySphere(origin, dir, s.a, s.radius));
    consider(RaySphere(origin, dir, s.b, s.radius));
    const Vector3 ba = s.b - s.a;
    const Vector3 oa = origin - s.a;
    const float baba = Vector3::Dot(ba, ba);
    if (baba > kEpsilon) {
        const float bard = Vector3::Dot(ba, dir);
        const float baoa = Vector3::Dot(ba, oa);
        const float qa = baba - bard * bard;
        if (qa > kEpsilon) {  // a ray along the axis can only enter through an end sphere
            const float qb = baba * Vector3::Dot(oa, dir) - baoa * bard;
            const float qc = baba * Vector3::Dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0) {
                const float t = (-qb - std::sqrt(h)) / qa;
                const float y = baoa + t * bard;
                if (t >= 0 && y > 0 && y < baba) consider(t);
            }
        }
    }
    return best;
}

std::optional<float> RayBox(const ColliderShape& box, Vector3 origin, Vector3 dir) {
    const Vector3 o = ToBoxFrame(box, origin);
    const Vector3 d = DirectionToBoxFrame(box, dir);
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float oi = Axis(o, i), di = Axis(d, i), h = Axis(box.half, i);
        if (std::fabs(di) < kEpsilon) {
            if (oi < -h || oi > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    // From inside, the entry lies behind the origin.
    if (tMin < 0) return std::nullopt;
    return tMin;
}

}  // namespace

float SegmentSegmentSqrDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) return Vector3::Dot(r, r);
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denominator = a * e - b * b;
            s = denominator > kEpsilon ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f)
                                       : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return Vector3::Dot(gap, gap);
}

std::optional<Ray> UnitRay(const Ray& ray) {
    const float length = ray.direction.Magnitude();
    if (!(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
    return Ray{ray.origin, ray.direction / length};
}

bool ShapesOverlap(const ColliderShape& s, const ColliderShape& t) {
    using Kind = ColliderShape::Kind;
    if (!s.bounds.Intersects(t.bounds)) return false;
    if (s.kind == Kind::Capsule && t.kind == Kind::Capsule) return CapsuleCapsule(s, t);
    if (s.kind == Kind::Box && t.kind == Kind::Box) return BoxBox(s, t);
    return s.kind == Kind::Capsule ? CapsuleBox(s, t) : CapsuleBox(t, s);
}

std::optional<float> RaycastShape(const ColliderShape& shape, Vector3 origin, Vector3 direction,
                                  float maxDistance) {
    const auto t = shape.kind == ColliderShape::Kind::Capsule ? RayCapsule(shape, origin, direction)
                                                              : RayBox(shape, origin, direction);
    if (!t || *t > maxDistance) return std::nullopt;
    return t;
}

}  // namespace vantorra::engine
