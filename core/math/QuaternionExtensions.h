// QuaternionExtensions: smoothing a rotation towards a target and look rotations with a fallback.
#pragma once

#include "platform/math/MathTypes.h"

namespace Core {

class QuaternionExtensions {
public:
    /// Smooth-damps the Euler angles of `current` towards those of `target` (x, then y, then z; a
    /// critically damped spring over the shortest angular difference with this frame's delta time),
    /// updating `currentVelocity` (degrees per second, kept by the caller between frames).
    [[nodiscard]] static Platform::Quat SmoothDampQuaternion(Platform::Quat current, Platform::Quat target,
                                                             Platform::Vec3& currentVelocity, float smoothTime);
    /// The rotation looking from firstPosition at target with its up leaning to `upwards`, or
    /// defaultRotation when the two positions are 0.001 or less apart.
    [[nodiscard]] static Platform::Quat LoockTarget(Platform::Vec3 firstPosition, Platform::Vec3 target,
                                                    Platform::Vec3 upwards, Platform::Quat defaultRotation);
    [[nodiscard]] static Platform::Quat LoockTarget(Platform::Vec3 firstPosition, Platform::Vec3 target);
    [[nodiscard]] static Platform::Quat LoockTarget(Platform::Vec3 firstPosition, Platform::Vec3 target,
                                                    Platform::Vec3 upwards);
    [[nodiscard]] static Platform::Quat LoockTarget(Platform::Vec3 firstPosition, Platform::Vec3 target,
                                                    Platform::Quat defaultRotation);

    /// One angle's step of the spring: moves `current` towards `target` over the shortest way round.
    [[nodiscard]] static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                               float deltaTime);
};

}  // namespace Core
