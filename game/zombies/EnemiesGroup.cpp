#include "game/zombies/EnemiesGroup.h"

#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/WireCube.h"
#include "platform/loop/Random.h"
#include "platform/math/MathTypes.h"
#include "platform/object/SceneObject.h"

#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::EnemiesGroup);

namespace Crushline {

float EnemiesGroup::PerlinNoise(float x, float y) {
    return Platform::PerlinNoise(x, y);
}

Platform::Vec3 EnemiesGroup::PositionFor(float t, float u) const {
    const float x = PerlinNoise(u, t);
    const float z = PerlinNoise(t, _size.y * 0.5f);
    return {(x - 0.5f) * _scale, 0.f, (z - 0.5f) * _scale};
}

void EnemiesGroup::RandomizePositions() {
    float t = 0.f;
    for (Platform::Transform* child : GetTransform().Children()) {
        t += Platform::Random::Range(0.f, 0.1f);
        const float u = Platform::Random::Range(0.f, _size.x * 0.5f);
        child->SetLocalPosition(PositionFor(t, u));
    }
}

void EnemiesGroup::OnAfterFrame() {
    if (!Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
    Core::CustomGizmos::GizmoDrawer::MatrixScope matrix(GetTransform().LocalToWorld());
    Core::CustomGizmos::WireCube::Draw({0, 0, 0}, {_size.x, 0, _size.y}, {1, 1, 0, 0.5f});
}

}  // namespace Crushline
