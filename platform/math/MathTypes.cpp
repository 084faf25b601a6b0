/*
 * Vector, angle, easing, noise, rotation and matrix helpers, written as free functions that store
 * nothing between calls; the damping functions pass their running velocity back through a
 * reference that the caller keeps. Rotation functions take and return degrees and convert to
 * radians at the trigonometric calls. Degenerate directions give a fallback such as zero or
 * identity, and several rotation helpers detect them by the exact zero vector Normalize() returns.
 */
#include "platform/math/MathTypes.h"

#include <array>
#include <cstdint>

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

// Vectors no longer than the epsilon become exactly zero, which AngleAxis, LookRotation and
// FromToRotation test for.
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
    // Rounding can carry the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    float c = Clamp(Dot(from, to) / denom, -1.f, 1.f);
    return Degrees(std::acos(c));
}

// Positive when the turn follows the right-hand rule about the axis: from X to Y about Z is 90,
// about -Z it is -90. Opposite vectors have a zero cross product and give +180.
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
    // Returning the target itself makes the last step land on it exactly, with no rounding error
    // left over, and the zero test avoids dividing by 0.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

namespace {

// The spring's decay over one step (a Taylor form of exp(-omega * dt), accurate for the step sizes of a frame).
float SpringDecay(float omega, float deltaTime) {
    // For positive x the result stays between 0 and 1, so a long step cannot make the spring blow
    // up. At x = 1 it gives about 0.3683, against 0.3679 for the exponential.
    const float x = omega * deltaTime;
    return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

// Advances a critically damped spring by one step. The caller must pass the same velocity variable
// on each call, since it carries the motion from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // A frozen clock leaves both the value and the velocity as they were, so motion picks up again
    // where it stopped.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    // Speed is limited by shortening the distance the spring sees: from 0 to 100 with maxSpeed 10
    // and smoothTime 0.5, change is -5 and the goal for this step is 5.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // Compares the side the target lies on with the side the output came out on: from 0 to 10, an
    // output of 10.2 makes both true and is set to 10. Clearing the velocity keeps the next step
    // from carrying on past it.
    if ((target - current > 0.f) == (output > target)) {  // never past the target
        output = target;
        velocity = 0.f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    // The cap applies to the length of the whole vector, so diagonal motion is no faster than
    // motion along one axis.
    const Vec3 change = ClampLength(current - target, maxSpeed * smoothTime);
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = goal + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from the starting
    // point.
    if (Dot(target - current, output - target) > 0.f) {  // never past the target
        output = target;
        velocity = Vec3(0.f);
    }
    return output;
}

namespace {

// The reference permutation of gradient noise, repeated so that lookups need no wrap.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index into the table. PerlinNoise passes sums of up to 255 + 255 + 1 = 511.
int Perm(int i) {
    return kPermutation[static_cast<size_t>(i & 255)];
}

// Slope and curvature are zero at 0 and 1, so neighbouring noise cells join without a visible
// seam.
float Fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

// Dot product of the lattice point's gradient (one of eight directions) with the offset (x, y).
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

// Blends the gradients of the four surrounding lattice points and maps the result to 0..1. At
// whole coordinates the offset is zero, so the result is 0.5 there; the lattice repeats every 256
// units.
float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // Floor rather than truncation keeps the offsets in 0..1 for negative input: -0.25 lies in
    // cell -1, masked to 255, at offset 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    // Through 64 bits so that large coordinates wrap rather than overflow.
    const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // Hashing x first and then adding y gives a corner the same gradient from whichever cell it is
    // reached, which keeps the noise continuous.
    const int a = Perm(xi) + yi, b = Perm(xi + 1) + yi;
    const float n00 = Gradient(Perm(a), dx, dy);
    const float n10 = Gradient(Perm(b), dx - 1.f, dy);
    const float n01 = Gradient(Perm(a + 1), dx, dy - 1.f);
    const float n11 = Gradient(Perm(b + 1), dx - 1.f, dy - 1.f);
    const float nx0 = n00 + (n10 - n00) * u;
    const float nx1 = n01 + (n11 - n01) * u;
    const float n = nx0 + (nx1 - nx0) * v;  // within -1..1
    return std::clamp((n + 1.f) * 0.5f, 0.f, 1.f);
}

// The normal need not have unit length, as the division by its squared length makes up for it: (1,
// 2, 0) on the plane with normal (0, 2, 0) gives (1, 0, 0).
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
    // Gives the shorter way round, above -180 and up to 180. From 350 to 10 the remainder is -340,
    // which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(target - current, 360.f);
    if (d < 0.f) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, but does not drop below
    // 0.000008, so values near zero can still match.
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
    // The rightmost factor acts first: Z, then X, then Y about the fixed axes. ToEuler takes its
    // angles apart on the basis of this order, so the two must change together.
    return qy * qx * qz;
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

static float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    // Keeps rounding noise from showing as almost a full turn: -0.0001 becomes 359.9999 and then
    // 0.
    if (d >= 359.9995f) d = 0.f;
    return d;
}

Vec3 ToEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this order of rotations the element equals minus the sine of x, so x comes from asin
    // alone and lies within a quarter turn either way; -30 is returned as 330.
    float m12 = m[2][1];
    float x = std::asin(Clamp(-m12, -1.f, 1.f));
    float y, z;
    // Past about 89.2 degrees the elements used here shrink towards zero and would no longer fix y
    // and z reliably.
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

// Builds a rotation that turns +Z to forward and brings +Y as close to up as that allows.
Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (f == Vec3(0)) return Identity();
    Vec3 r = Cross(up, f);
    if (LengthSquared(r) < 1e-12f) {
        // Forward parallel to up: pick any right axis perpendicular to forward.
        r = Cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    }
    r = Normalize(r);
    // Recomputed because the given up need not be perpendicular to forward; f and r are
    // perpendicular unit vectors, so this one needs no normalizing.
    Vec3 u = Cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    // glm::rotation expects unit vectors.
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
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // The acos yields half the angle. Differences below roughly 0.16 degrees count as 0, which
    // lets RotateTowards finish on its target.
    return d > 0.999999f ? 0.f : Degrees(2.f * std::acos(Clamp(d, -1.f, 1.f)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the min stops the turn at the target.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace Rotations

Mat4 TranslationRotationScale(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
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
    // The w of 1 brings in the translation. The resulting w is dropped without a divide, so this
    // suits affine matrices, not projections.
    return Vec3(m * Vec4(p, 1.f));
}
Vec3 TransformVector(const Mat4& m, Vec3 v) {
    // With w at 0 the translation has no effect, while rotation and scale still apply.
    return Vec3(m * Vec4(v, 0.f));
}

std::string ToString(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string ToString(Vec2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

}  // namespace Platform
