#include "core/math/gizmos/WireCube.h"

#include "core/math/gizmos/GizmoDrawer.h"

namespace Core::CustomGizmos {

using namespace Platform;

void WireCube::Draw(Vec3 center, Vec3 size, Rgba color) {
    GizmoDrawer::ColorScope scope(color);
    const Vec3 h = size * 0.5f;
    auto corner = [&](int i) {
        return center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Corners are numbered by their +x, +y, +z bits; an edge joins corners one bit apart.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) GizmoDrawer::DrawLine(corner(i), corner(i | bit));
}

}  // namespace Core::CustomGizmos
