/*
 * Draws a smooth curve through points as short debug lines, then joins the same points with
 * fainter straight ones. Each neighbouring pair is one segment: ControlPoint supplies its two ends
 * and outer neighbours, inventing one past either end of the list, and Position evaluates the
 * curve between them.
 */
#include "core/math/gizmos/CatmullRomSpline.h"

#include "core/math/gizmos/GizmoDrawer.h"

#include <cmath>

namespace Core::CustomGizmos {

using namespace Platform;

Vec3 CatmullRomSpline::Position(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 this reduces to p1 and at t = 1 to p2, so the curve passes through the points
    // themselves.
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

Vec3 CatmullRomSpline::ControlPoint(std::span<const Vec3> points, int index) {
    const int n = static_cast<int>(points.size());
    // Reads two points, so the list needs at least two; the extension is one unit long, whatever
    // the length of the first segment.
    if (index < 0) return points[0] + Normalize(points[0] - points[1]);
    if (index >= n) return points[n - 1] + Normalize(points[n - 1] - points[n - 2]) * static_cast<float>(index - n + 1);
    return points[static_cast<size_t>(index)];
}

void CatmullRomSpline::Draw(std::span<const Vec3> points, float resolution, std::optional<Rgba> color) {
    if (points.size() < 2) return;
    // A step of 0 (or NaN) would never end; 1000 steps a segment is already finer than a pixel.
    constexpr int MaxSteps = 1000;
    int steps = MaxSteps;
    if (resolution >= 1.f / MaxSteps) {
        // A resolution of 0.25 gives 4 steps, at t = 0.25, 0.5, 0.75 and 1.
        steps = static_cast<int>(std::floor(1.f / resolution));
    } else {
        resolution = 1.f / MaxSteps;
    }
    const Rgba curve = color.value_or(Rgba::White());
    GizmoDrawer::ColorScope scope(curve);

    const int n = static_cast<int>(points.size());
    for (int i = 0; i <= n - 2; ++i) {
        const Vec3 p0 = ControlPoint(points, i - 1), p1 = ControlPoint(points, i);
        const Vec3 p2 = ControlPoint(points, i + 1), p3 = ControlPoint(points, i + 2);
        Vec3 previous = p1;
        for (int s = 1; s <= steps; ++s) {
            const Vec3 next = Position(static_cast<float>(s) * resolution, p0, p1, p2, p3);
            GizmoDrawer::DrawLine(previous, next);
            previous = next;
        }
    }

    // Comes after the curve loop because it replaces the full-alpha colour for the lines that
    // follow.
    GizmoDrawer::SetColor({curve.r, curve.g, curve.b, curve.a * 0.5f});
    for (int i = 0; i + 1 < n; ++i)
        GizmoDrawer::DrawLine(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1]);
}

}  // namespace Core::CustomGizmos
