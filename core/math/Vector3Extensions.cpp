/*
 * Computes on 3D vectors passed by value and returns new results; the transform helpers rely on
 * Set and ClampInsideSphere here for their axis check and radius limit. Per-axis clamping sorts
 * its borders first, whereas radius clamping takes minRadius and maxRadius as given, lower bound
 * first. Shorter overloads supply a minimum radius of 0 or a fixed axis.
 */
#include "core/math/Vector3Extensions.h"

#include "core/math/MathExtensions.h"
#include "platform/loop/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Core {

using Platform::Vec3;

Vec3 Vector3Extensions::Clamp(Vec3 value, Vec3 topRightBorder, Vec3 bottomLeftBorder) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = Detail::ClampLowFirst(value[i], std::min(topRightBorder[i], bottomLeftBorder[i]),
                                       std::max(topRightBorder[i], bottomLeftBorder[i]));
    return out;
}

Vec3 Vector3Extensions::Set(Vec3 vector, float value, int indexAxis) {
    if (indexAxis < 0 || indexAxis > 2)
        throw std::out_of_range("Vector3Extensions::Set: axis index " + std::to_string(indexAxis) +
                                " is not 0, 1 or 2");
    vector[indexAxis] = value;
    return vector;
}

Vec3 Vector3Extensions::SetX(Vec3 vector, float value) {
    return Set(vector, value, 0);
}
Vec3 Vector3Extensions::SetY(Vec3 vector, float value) {
    return Set(vector, value, 1);
}
Vec3 Vector3Extensions::SetZ(Vec3 vector, float value) {
    return Set(vector, value, 2);
}

float Vector3Extensions::PathLenght(std::span<const Vec3> path) {
    float length = 0.f;
    // Starting at 1 keeps path[i - 1] in range, and an empty path skips the loop.
    for (size_t i = 1; i < path.size(); ++i) length += Platform::Length(path[i] - path[i - 1]);
    return length;
}

Vec3 Vector3Extensions::ClampInsideSphere(Vec3 point, Vec3 center, float minRadius, float maxRadius) {
    const Vec3 offset = point - center;
    // Around (0, 0, 4), point (0, 0, 10) is 6 away: a maxRadius of 2 brings it to (0, 0, 6), while
    // a minRadius of 8 pushes it to (0, 0, 12).
    return center + Platform::Normalize(offset) * Detail::ClampLowFirst(Platform::Length(offset), minRadius, maxRadius);
}

Vec3 Vector3Extensions::ClampInsideSphere(Vec3 point, Vec3 center, float maxRadius) {
    return ClampInsideSphere(point, center, 0.f, maxRadius);
}

Vec3 Vector3Extensions::RandomPointInsideSphere(Vec3 center, float minRadius, float maxRadius) {
    // A uniformly random direction is what normalising a uniform point of the unit ball gives.
    const Vec3 direction = Platform::Normalize(Platform::Random::OnUnitSphere());
    // Radii 0 and 10 put about half of the points within 5, an eighth of the volume.
    return center + direction * Platform::Random::Range(minRadius, maxRadius);
}

Vec3 Vector3Extensions::RandomPointInsideSphere(Vec3 center, float maxRadius) {
    return RandomPointInsideSphere(center, 0.f, maxRadius);
}

}  // namespace Core
