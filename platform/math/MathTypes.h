// Shared value types of every layer: vectors, quaternions, matrices and colours.
// Conventions: +Y is up, forward is local +Z, right is local +X; angles are in degrees unless a
// name says radians; Euler angles are applied z first, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <string>

namespace Platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// A linear float colour with alpha, each channel nominally 0..1.
struct Rgba {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    constexpr Rgba() = default;
    constexpr Rgba(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
    friend constexpr Rgba operator*(const Rgba& x, const Rgba& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Rgba operator*(const Rgba& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Rgba operator+(const Rgba& x, const Rgba& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }

    [[nodiscard]] static constexpr Rgba White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
};

namespace Vectors {
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Down{0, -1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Back{0, 0, -1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Left{-1, 0, 0};
inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
}  // namespace Vectors

/// Vectors not longer than this normalise to zero.
inline constexpr float NormalizeEpsilon = 1e-5f;

[[nodiscard]] float Length(Vec2 v);
[[nodiscard]] float Length(Vec3 v);
[[nodiscard]] float LengthSquared(Vec3 v);
[[nodiscard]] float Distance(Vec3 a, Vec3 b);
[[nodiscard]] float Dot(Vec3 a, Vec3 b);
[[nodiscard]] Vec3 Cross(Vec3 a, Vec3 b);
/// The unit vector along v, or the zero vector when v is not longer than NormalizeEpsilon.
[[nodiscard]] Vec2 Normalize(Vec2 v);
[[nodiscard]] Vec3 Normalize(Vec3 v);
/// Linear interpolation with t clamped to 0..1.
[[nodiscard]] Vec3 Lerp(Vec3 a, Vec3 b, float t);
[[nodiscard]] float Lerp(float a, float b, float t);
[[nodiscard]] Rgba Lerp(Rgba a, Rgba b, float t);
/// The unsigned angle between two vectors in degrees (0..180); 0 when either is zero.
[[nodiscard]] float Angle(Vec3 from, Vec3 to);
/// The angle from `from` to `to` around `axis` in degrees (-180..180).
[[nodiscard]] float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
[[nodiscard]] Vec3 ClampLength(Vec3 v, float maxLength);
/// Moves `current` towards `target` by at most `maxDelta`.
[[nodiscard]] Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
[[nodiscard]] Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
/// One step of a critically damped spring from `current` towards `target`: reaches it in about
/// `smoothTime` seconds without overshooting. `velocity` is the spring's state, kept by the caller
/// between calls; the speed is capped at `maxSpeed`. A step of zero or less moves nothing.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                               float maxSpeed = std::numeric_limits<float>::infinity());
[[nodiscard]] Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = std::numeric_limits<float>::infinity());
/// Two-dimensional gradient noise: smooth, repeating every 256 units, 0..1 (mostly near the middle)
/// and exactly 0.5 at whole coordinates. Not a number reads as 0.5.
[[nodiscard]] float PerlinNoise(float x, float y);

[[nodiscard]] float Clamp(float v, float lo, float hi);
[[nodiscard]] float Clamp01(float v);
[[nodiscard]] float Radians(float degrees);
[[nodiscard]] float Degrees(float radians);
/// The shortest difference between two angles in degrees (-180..180].
[[nodiscard]] float DeltaAngle(float current, float target);
[[nodiscard]] bool Approximately(float a, float b);

namespace Rotations {
[[nodiscard]] Quat Identity();
/// The rotation of Euler angles in degrees, applied z first, then x, then y.
[[nodiscard]] Quat Euler(Vec3 degrees);
[[nodiscard]] Quat Euler(float x, float y, float z);
/// The Euler angles (degrees, each 0..360) of a rotation; the inverse of Euler().
[[nodiscard]] Vec3 ToEuler(Quat q);
[[nodiscard]] Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
[[nodiscard]] Quat LookRotation(Vec3 forward, Vec3 up = Vectors::Up);
[[nodiscard]] Quat FromToRotation(Vec3 from, Vec3 to);
[[nodiscard]] Quat Slerp(Quat a, Quat b, float t);
[[nodiscard]] Quat Inverse(Quat q);
[[nodiscard]] Quat Normalized(Quat q);
/// The angle in degrees between two rotations.
[[nodiscard]] float Angle(Quat a, Quat b);
[[nodiscard]] Quat RotateTowards(Quat from, Quat to, float maxDegrees);
}  // namespace Rotations

[[nodiscard]] Mat4 TranslationRotationScale(Vec3 position, Quat rotation, Vec3 scale);
[[nodiscard]] Mat4 Inverse(const Mat4& m);
[[nodiscard]] Vec3 TransformPoint(const Mat4& m, Vec3 p);
[[nodiscard]] Vec3 TransformVector(const Mat4& m, Vec3 v);

/// "(x, y, z)" with two decimals, for logs.
[[nodiscard]] std::string ToString(Vec3 v);
[[nodiscard]] std::string ToString(Vec2 v);

}  // namespace Platform
