#include "platform/math/MathTypes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Platform {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Length(Vec3 v) {
    return std::sqrt(LengthSquared(v));
}
float LengthSquared(Vec3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}
float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

Vec2 Normalize(Vec2 v) {
    float len = Length(v);
    return len > NormalizeEpsilon ? v / len : Vec2{0, 0};
}

Vec3 Normalize(Vec3 v) {
    float len = Length(v);
    return len > NormalizeEpsilon ? v / len : Vec3{0, 0, 0};
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Rgba Lerp(Rgba a, Rgba b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(LengthSquared(from) * LengthSquared(to));
    if (denom < 1e-15f) return 0.f;
    float c = Clamp(Dot(from, to) / denom, -1.f, 1.f);
    return Degrees(std::acos(c));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = Angle(from, to);
    float sign = Dot(axis, Cross(from, to)) < 0.f ? -1.f : 1.f;
    return angle * sign;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    float len = Length(v);
    return len > maxLength && len > 0.f ? v * (maxLength / len) : v;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = Length(d);
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sq = LengthSquared(planeNormal);
    if (sq < 1e-15f) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Radians(float degrees) {
    return degrees * 0.017453292519943295f;
}
float Degrees(float radians) {
    return radians * 57.29577951308232f;
}

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d < 0.f) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.f);
}

namespace Rotations {

Quat Identity() {
    return Quat(1, 0, 0, 0);
}

Quat Euler(Vec3 degrees) {
    Quat qx = glm::angleAxis(Radians(degrees.x), Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(Radians(degrees.y), Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(Radians(degrees.z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

static float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 359.9995f) d = 0.f;
    return d;
}

Vec3 ToEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    float x = std::asin(Clamp(-m12, -1.f, 1.f));
    float y, z;
    if (std::fabs(m12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis, so put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(Degrees(x)), Wrap360(Degrees(y)), Wrap360(Degrees(z))};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalize(axis);
    if (n == Vec3(0)) return Identity();
    return glm::angleAxis(Radians(degrees), n);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (f == Vec3(0)) return Identity();
    Vec3 r = Cross(up, f);
    if (LengthSquared(r) < 1e-12f) {
        // Forward parallel to up: pick any right axis perpendicular to forward.
        r = Cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    }
    r = Normalize(r);
    Vec3 u = Cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = Normalize(from), b = Normalize(to);
    if (a == Vec3(0) || b == Vec3(0)) return Identity();
    return glm::rotation(a, b);
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
Quat Inverse(Quat q) {
    return glm::inverse(q);
}
Quat Normalized(Quat q) {
    return glm::normalize(q);
}

float Angle(Quat a, Quat b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d > 0.999999f ? 0.f : Degrees(2.f * std::acos(Clamp(d, -1.f, 1.f)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace Rotations

Mat4 TranslationRotationScale(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

Mat4 Inverse(const Mat4& m) {
    return glm::inverse(m);
}
Vec3 TransformPoint(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.f));
}
Vec3 TransformVector(const Mat4& m, Vec3 v) {
    return Vec3(m * Vec4(v, 0.f));
}

std::string ToString(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string ToString(Vec2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

}  // namespace Platform
