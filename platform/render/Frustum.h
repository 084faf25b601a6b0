// Frustum: the six planes of a view-projection's clip volume, for telling what a view can see.
#pragma once

#include "platform/math/MathTypes.h"

namespace Platform {

class Frustum {
public:
    Frustum() = default;
    /// The clip volume of an OpenGL view-projection (depth -1..1); the planes point inwards.
    explicit Frustum(const Mat4& viewProjection);

    /// False when the sphere lies wholly outside one of the planes (world units).
    [[nodiscard]] bool Sees(Vec3 centre, float radius) const {
        for (const Vec4& pl : _planes)
            if (glm::dot(Vec3(pl), centre) + pl.w < -radius) return false;
        return true;
    }

private:
    Vec4 _planes[6]{};
};

}  // namespace Platform
