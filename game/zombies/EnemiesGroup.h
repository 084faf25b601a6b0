// EnemiesGroup: a level-design aid on a group object whose children are zombies. It scatters the
// children over a square of side `_scale` centred on the group, with a smooth noise pattern so that
// neighbouring children land near each other. Run as a content tool, never during play.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <vector>

namespace Crushline {

class EnemiesGroup : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_size", &EnemiesGroup::_size).Field("_scale", &EnemiesGroup::_scale);
    }

    /// Places every child at a local position drawn from the noise, at local height 0. Uses the
    /// engine's shared random generator (seed it for a repeatable layout).
    void RandomizePositions();

    /// The local position RandomizePositions gives for noise inputs t (grows along the children)
    /// and u (drawn per child).
    [[nodiscard]] Platform::Vec3 PositionFor(float t, float u) const { return PositionFor(_size, _scale, t, u); }
    [[nodiscard]] static Platform::Vec3 PositionFor(Platform::Vec2 size, float scale, float t, float u);

    /// The local positions of `count` children of a group of this size and scale, drawn in child
    /// order from the engine's shared random generator: what RandomizePositions places, and what
    /// the content tool writes into a scene file.
    [[nodiscard]] static std::vector<Platform::Vec3> RandomPositions(size_t count, Platform::Vec2 size, float scale);

    /// Two-dimensional gradient noise, about 0..1, smooth in both inputs; 0.5 at whole numbers.
    [[nodiscard]] static float PerlinNoise(float x, float y);

    /// Draws the group's area while the debug pass is on.
    void OnAfterFrame() override;

    void EditorSetup(Platform::Vec2 size, float scale) {
        _size = size;
        _scale = scale;
    }

private:
    Platform::Vec2 _size{0, 0};
    float _scale = 10.f;
};

}  // namespace Crushline
