// Small vector, quaternion, colour and rectangle types for transforms, widgets and cameras.
#pragma once

#include <algorithm>
#include <cmath>

namespace vantorra::engine {

// Plain value types for positions, rotations, colours and rectangles, passed by copy and holding
// nothing but floats. Vector3 supplies the dot and cross products that the quaternion code is
// built on, and its Normalized() answers zero for a vector too short to have a direction, which
// callers can test for. Rotations compose and turn vectors through operator*, which expects unit
// quaternions. The == operators compare floats exactly, so computed vectors and rotations are
// better compared with NearlyEqual.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    // Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the operands flips the sign: +y cross +z is +x, while +z cross +y is -x.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    float SqrMagnitude() const { return Dot(*this, *this); }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // Guards the division: a length of 1e-6 or less gives the zero vector instead of
        // infinities or NaN, so the result is not always of unit length.
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // Keeps the result between the two ends: t = 1.5 is treated as 1, and t = -1 as 0.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Moves from `current` towards `target` by at most `maxDistance`, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        const Vector3 delta = target - current;
        const float distance = delta.Magnitude();
        // Returns the target itself once it is within reach, so an exact comparison can detect
        // arrival. The second test avoids dividing by a near-zero distance. From (0, 0, 0) to (10,
        // 0, 0) with a limit of 3 the answer is (3, 0, 0); from (8, 0, 0) it is the target.
        if (distance <= maxDistance || distance < 1e-6f) return target;
        return current + delta / distance * maxDistance;
    }
};

inline bool NearlyEqual(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    // Compares straight-line distance rather than each component, and squares both sides to spare
    // a square root.
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
}

// Unit quaternion. Euler angles are degrees, applied z, then x, then y (roll, pitch, yaw), with
// +y up and +z forward, left-handed, as scene authors of this kind of game are used to.
struct Quaternion {
    // The default is the identity, not all zeros, so a fresh Quaternion leaves vectors as they
    // are.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // A rotation whose forward (+z) looks along `forward`, with its up as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    Vector3 EulerAngles() const;
    // Negating the vector part inverts only a unit quaternion; call Normalized() first if the
    // length may have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    // Order matters: (a * b) * v equals a * (b * v), so b is applied first. A parent's rotation
    // therefore goes on the left of its child's local one.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v without building a matrix, and needs a unit quaternion or the result is distorted.
    // For 90 degrees about +y and v = (0, 0, 1), t is about (1.414, 0, 0), t * w is (1, 0, 0) and
    // the last cross product is (0, 0, -1), which sum to (1, 0, 0): forward turns to right.
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    bool operator==(const Quaternion&) const = default;
};

// Same rotation (q and -q are the same rotation).
bool NearlyEqual(Quaternion a, Quaternion b, float tolerance = 1e-4f);

struct Color {
    // Opaque white by default; channels run from 0 to 1, and nothing here clamps them.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From "#rrggbb" or "#rrggbbaa"; answers false on anything else.
    static bool FromHex(const char* text, Color& out);
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vector2 p) const {
        // The low edges are inside and the high edges outside, so rectangles that share an edge
        // never both claim a point on it. With x = 0 and width = 10, 0 is in and 10 is out; a zero
        // width or height contains nothing.
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace vantorra::engine
