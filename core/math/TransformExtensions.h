// TransformExtensions: moving a scene object's world position one axis at a time. Every operation
// returns the same transform, for chaining.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Transform.h"

namespace Core {

class TransformExtensions {
public:
    /// Replaces component indexAxis (0, 1, 2) of the world position; another index throws.
    static Platform::Transform& SetPosition(Platform::Transform& transform, float value, int indexAxis);
    static Platform::Transform& SetPositionX(Platform::Transform& transform, float value);
    static Platform::Transform& SetPositionY(Platform::Transform& transform, float value);
    static Platform::Transform& SetPositionZ(Platform::Transform& transform, float value);
    /// Adds delta to component indexAxis of the world position; another index throws.
    static Platform::Transform& Move(Platform::Transform& transform, float delta, int indexAxis);
    static Platform::Transform& MoveX(Platform::Transform& transform, float delta);
    static Platform::Transform& MoveY(Platform::Transform& transform, float delta);
    static Platform::Transform& MoveZ(Platform::Transform& transform, float delta);
    /// World position += the object's right, up or forward axis * delta.
    static Platform::Transform& MoveDirectionX(Platform::Transform& transform, float delta);
    static Platform::Transform& MoveDirectionY(Platform::Transform& transform, float delta);
    static Platform::Transform& MoveDirectionZ(Platform::Transform& transform, float delta);
    /// World position = ClampInsideSphere(position, center, minRadius, maxRadius).
    static Platform::Transform& ClampUnitSphere(Platform::Transform& transform, Platform::Vec3 center, float minRadius,
                                                float maxRadius);
    static Platform::Transform& ClampUnitSphere(Platform::Transform& transform, Platform::Vec3 center, float maxRadius);
    /// The point one unit ahead of the object (world position + forward); moves nothing.
    [[nodiscard]] static Platform::Vec3 ForwardPosition(const Platform::Transform& transform);
};

}  // namespace Core
