// Quaternion conversions and colour parsing.
#include "engine/Math.h"

#include <cstring>

namespace vantorra::engine {

namespace {
// Converts between Euler angles, axis and angle, look directions and quaternions, and reads
// colours from hex text. Angles come in and go out in degrees and are turned into radians only for
// the trigonometry. Euler() builds on AngleAxis(), and EulerAngles() undoes it, bringing its
// results into the range from 0 up to 360.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float NormalizeDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    // Snaps a hair below a full turn to 0, so that -0.0001 gives 0 rather than 359.9999; -90 still
    // gives 270.
    if (degrees >= 359.9995f) degrees = 0;
    return degrees;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about +y gives about {0, 0.707, 0, 0.707}.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first, so the order is z, x, y; EulerAngles() relies on it.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    // The operand order sets the handedness: +y cross +z gives +x.
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right vector will do.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        // Still zero when forward lies along the z axis too, so +x is taken, which is
        // perpendicular to it.
        if (r.SqrMagnitude() < 1e-12f) r = Vector3::Right();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component large enough to keep the result accurate. Looking along
    // -z gives r = (-1, 0, 0) and u = (0, 1, 0), so the trace is -1, m11 is largest, s is 4 and
    // the result is {0, 1, 0, 0}, a half turn about y.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Here sin(theta) is close to zero and the division below would lose accuracy, so a straight
    // blend is renormalised instead.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(dot);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): yaw about y, then pitch about x, then roll about z.
    const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    // asin only answers -90 to 90, so Euler(100, 0, 0) reads back as about (80, 180, 180), the
    // same rotation in other angles.
    const float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis, so yaw takes both: (90, 30,
    // 10) reads back as about (90, 20, 0).
    if (std::fabs(sinPitch) > 0.9999f) {
        yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        roll = 0;
    } else {
        yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {NormalizeDegrees(pitch * kRadToDeg), NormalizeDegrees(yaw * kRadToDeg),
            NormalizeDegrees(roll * kRadToDeg)};
}

bool NearlyEqual(Quaternion a, Quaternion b, float tolerance) {
    // The dot product is the cosine of half the angle between them, so a tolerance of 1e-4 accepts
    // about 1.6 degrees.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1.0f) <= tolerance;
}

bool Color::FromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    const size_t length = std::strlen(text + 1);
    if (length != 6 && length != 8) return false;
    // Alpha stays at 255, fully opaque, when the text has only six digits.
    unsigned values[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < length / 2; ++i) {
        unsigned value = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = text[1 + i * 2 + j];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        values[i] = value;
    }
    // Written only after every digit has parsed, so a failed call leaves out untouched. "#ff8000"
    // gives 255, 128, 0 and 255, hence about (1, 0.502, 0, 1).
    out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
    return true;
}

}  // namespace vantorra::engine
