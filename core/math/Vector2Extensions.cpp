/*
 * Computes on 2D vectors passed by value, so callers get new results and their own vectors stay
 * unchanged. The clamps share the lower-bound-first rule of Detail::ClampLowFirst, applied either
 * per axis or to the distance from a center. Named-axis and shorter overloads forward to a general
 * version.
 */
#include "core/math/Vector2Extensions.h"

#include "core/math/MathExtensions.h"
#include "platform/loop/Random.h"

#include <stdexcept>
#include <string>

namespace Core {

using Platform::Vec2;
using Platform::Vec3;

// The upper border comes first in the parameters. With top right 0 and bottom left 10 on an axis,
// a 5 becomes 10 and a 12 becomes 0.
Vec2 Vector2Extensions::Clamp(Vec2 value, Vec2 topRightBorder, Vec2 bottomLeftBorder) {
    return {Detail::ClampLowFirst(value.x, bottomLeftBorder.x, topRightBorder.x),
            Detail::ClampLowFirst(value.y, bottomLeftBorder.y, topRightBorder.y)};
}

Vec2 Vector2Extensions::Clamp01(Vec2 value) {
    return {Detail::ClampLowFirst(value.x, 0.f, 1.f), Detail::ClampLowFirst(value.y, 0.f, 1.f)};
}

Vec2 Vector2Extensions::Set(Vec2 vector, float value, int indexAxis) {
    if (indexAxis < 0 || indexAxis > 1)
        throw std::out_of_range("Vector2Extensions::Set: axis index " + std::to_string(indexAxis) + " is not 0 or 1");
    vector[indexAxis] = value;
    return vector;
}

Vec2 Vector2Extensions::SetX(Vec2 vector, float value) {
    return Set(vector, value, 0);
}
Vec2 Vector2Extensions::SetY(Vec2 vector, float value) {
    return Set(vector, value, 1);
}

float Vector2Extensions::PathLenght(std::span<const Vec2> path) {
    float length = 0.f;
    for (size_t i = 1; i < path.size(); ++i) length += Platform::Length(path[i] - path[i - 1]);
    return length;
}

Vec2 Vector2Extensions::ClampInsideCircle(Vec2 point, Vec2 center, float minRadius, float maxRadius) {
    const Vec2 offset = point - center;
    // Point (3, 4) around (0, 0) has length 5; a maxRadius of 2 gives (1.2, 1.6), in the same
    // direction.
    return center + Platform::Normalize(offset) * Detail::ClampLowFirst(Platform::Length(offset), minRadius, maxRadius);
}

Vec2 Vector2Extensions::ClampInsideCircle(Vec2 point, Vec3 center, float maxRadius) {
    return ClampInsideCircle(point, Vec2(center.x, center.y), 0.f, maxRadius);
}

Vec2 Vector2Extensions::RandomPointInsideCircle(Vec2 center, float minRadius, float maxRadius) {
    const Vec2 direction = Platform::Normalize(Platform::Random::InsideUnitCircle());
    // With radii 0 and 10, about half of the points fall within 5, a quarter of the area, so they
    // crowd the center.
    return center + direction * Platform::Random::Range(minRadius, maxRadius);
}

Vec2 Vector2Extensions::RandomPointInsideCircle(Vec2 center, float maxRadius) {
    return RandomPointInsideCircle(center, 0.f, maxRadius);
}

Vec3 Vector2Extensions::ConvertToVector3XZ(Vec2 vector) {
    return {vector.x, 0.f, vector.y};
}

}  // namespace Core
