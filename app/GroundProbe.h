// GroundProbe: whether there is ground to drive on under a point of the X-Z plane (a level's edge,
// water, a gap), the answer a ray cast straight down on the "Ground" layer gives. The driver asks
// several times a frame; most answers come from the shapes of the level's ground colliders (flat
// planes and boxes), and the ray is cast only for points within 5 cm of a box's side or
// for ground of any other kind, so the answers are the ray's.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Platform {
class Collider;
}

namespace Crushline {
class Level;
}

namespace Crushline::App {

class GroundProbe {
public:
    /// Takes the ground colliders of the level being played. Call once a frame before asking: they
    /// are read again only when another level plays or one of them has gone or moved.
    void Refresh();
    /// True when the ray from 20 m above `point` down to 20 m below it meets ground.
    [[nodiscard]] bool GroundAt(Platform::Vec2 point) const;
    /// How many answers needed the ray (for tests and profiles).
    [[nodiscard]] long RaysCast() const { return _raysCast; }

    static constexpr float RayTop = 20.f, RayLength = 40.f;

private:
    enum class Answer { Ground, None, Unclear };
    struct Shape {
        Platform::Ref<Platform::Collider> Collider;
        // The collider's pose when read, to see that it has not moved.
        Platform::Mat4 LocalToWorld{1.f};
        Platform::Mat4 WorldToLocal{1.f};
        bool Plane = false;
        Platform::Vec3 Centre{0.f};
        Platform::Vec3 Half{0.f};
        // The edge band in the box's own units, per axis.
        Platform::Vec3 Margin{0.f};
    };

    void Read();
    [[nodiscard]] Answer FromShapes(Platform::Vec2 point) const;
    [[nodiscard]] bool CastRay(Platform::Vec2 point) const;

    Platform::Ref<Level> _level;
    bool _read = false;
    // Some ground is of a kind the shapes do not answer for (a mesh, a sphere, a moving body).
    bool _rayOnly = false;
    std::vector<Shape> _shapes;
    // Kept between frames so that the look-up of the level allocates nothing.
    std::vector<Level*> _levels;
    mutable long _raysCast = 0;
};

}  // namespace Crushline::App
