/*
 * Builds the six clip planes by adding and subtracting matrix rows.
 */
#include "platform/render/Frustum.h"

namespace Platform {

Frustum::Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(p[i]));
        // Unit normals let Sees compare the plane distance directly with the radius.
        _planes[i] = len > 0.f ? p[i] / len : p[i];
    }
}

}  // namespace Platform
