// Arrow: debug drawing of an arrow (a shaft with a two-line head, optionally a second head at
// the tail) into the debug pass.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Reflection.h"

#include <optional>

namespace Core::CustomGizmos {

/// Arrow looks of the editor tools; kept for authored content, no drawing reads it.
PLATFORM_ENUM(ArrowType, Default, Thin, Double, Triple, Solid, Fat, ThreeD)

class Arrow {
public:
    /// Draws a line from `pos` to `pos + direction` in `color` (white when absent) with two head
    /// lines of `arrowHeadLength` at the tip, `arrowHeadAngle` degrees off the shaft; `doubled`
    /// adds two more at the tail. A zero direction draws the (empty) shaft only.
    static void Draw(Platform::Vec3 pos, Platform::Vec3 direction, std::optional<Platform::Rgba> color = std::nullopt,
                     bool doubled = false, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.f);
};

}  // namespace Core::CustomGizmos
