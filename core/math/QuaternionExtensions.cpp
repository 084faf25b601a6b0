/*
 * Eases one rotation towards another over several frames and builds look rotations that have a
 * fallback. Smoothing splits both rotations into Euler angles, steps each axis as its own spring
 * and rebuilds a quaternion; the only state between frames is the velocity the caller passes back
 * in. The shorter look overloads fill in the up vector or the identity rotation and forward to the
 * four-argument one.
 */
#include "core/math/QuaternionExtensions.h"

#include "platform/loop/Time.h"

#include <algorithm>

namespace Core {

using Platform::Quat;
using Platform::Vec3;

float QuaternionExtensions::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                            float deltaTime) {
    if (deltaTime <= 0.f) return current;  // a frozen frame moves nothing
    // Re-expresses the target next to current, so 350 towards 10 aims at 370 and turns 20 degrees
    // forward; the result may therefore leave 0..360.
    target = current + Platform::DeltaAngle(current, target);
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial; at x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = 0.f;
    }
    return output;
}

Quat QuaternionExtensions::SmoothDampQuaternion(Quat current, Quat target, Vec3& currentVelocity, float smoothTime) {
    const Vec3 from = Platform::Rotations::ToEuler(current);
    const Vec3 to = Platform::Rotations::ToEuler(target);
    const float dt = Platform::Time::DeltaTime();
    Vec3 damped;
    for (int i = 0; i < 3; ++i) damped[i] = SmoothDampAngle(from[i], to[i], currentVelocity[i], smoothTime, dt);
    return Platform::Rotations::Euler(damped);
}

Quat QuaternionExtensions::LoockTarget(Vec3 firstPosition, Vec3 target, Vec3 upwards, Quat defaultRotation) {
    const Vec3 d = target - firstPosition;
    return Platform::Length(d) > 0.001f ? Platform::Rotations::LookRotation(d, upwards) : defaultRotation;
}

Quat QuaternionExtensions::LoockTarget(Vec3 firstPosition, Vec3 target) {
    return LoockTarget(firstPosition, target, Platform::Vectors::Up, Platform::Rotations::Identity());
}

Quat QuaternionExtensions::LoockTarget(Vec3 firstPosition, Vec3 target, Vec3 upwards) {
    return LoockTarget(firstPosition, target, upwards, Platform::Rotations::Identity());
}

Quat QuaternionExtensions::LoockTarget(Vec3 firstPosition, Vec3 target, Quat defaultRotation) {
    return LoockTarget(firstPosition, target, Platform::Vectors::Up, defaultRotation);
}

}  // namespace Core
