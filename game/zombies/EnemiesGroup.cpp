/*
 * Turns smooth noise into local offsets around the group's origin. RandomizePositions on a live
 * group goes through the static RandomPositions, which needs only a count, a size and a scale and
 * calls PositionFor once per child. The outline drawn after a frame is independent of that path.
 */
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

Platform::Vec3 EnemiesGroup::PositionFor(Platform::Vec2 size, float scale, float t, float u) {
    const float x = PerlinNoise(u, t);
    // For a given size z depends on t alone, so successive children, whose t differs by at most
    // 0.1, stay close in z.
    const float z = PerlinNoise(t, size.y * 0.5f);
    // Noise of 0.5 lands on the centre; 0.75 at scale 10 gives an offset of 2.5.
    return {(x - 0.5f) * scale, 0.f, (z - 0.5f) * scale};
}

std::vector<Platform::Vec3> EnemiesGroup::RandomPositions(size_t count, Platform::Vec2 size, float scale) {
    std::vector<Platform::Vec3> out;
    out.reserve(count);
    float t = 0.f;
    for (size_t i = 0; i < count; ++i) {
        t += Platform::Random::Range(0.f, 0.1f);
        // The step of t is drawn before u; swapping the two draws would change the layout a seed
        // gives.
        const float u = Platform::Random::Range(0.f, size.x * 0.5f);
        out.push_back(PositionFor(size, scale, t, u));
    }
    return out;
}

void EnemiesGroup::RandomizePositions() {
    const std::vector<Platform::Transform*>& children = GetTransform().Children();
    const std::vector<Platform::Vec3> positions = RandomPositions(children.size(), _size, _scale);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetLocalPosition(positions[i]);
}

void EnemiesGroup::OnAfterFrame() {
    if (!Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
    Core::CustomGizmos::GizmoDrawer::MatrixScope matrix(GetTransform().LocalToWorld());
    Core::CustomGizmos::WireCube::Draw({0, 0, 0}, {_size.x, 0, _size.y}, {1, 1, 0, 0.5f});
}

}  // namespace Crushline
