// WireCube: debug drawing of the twelve edges of a box, axis-aligned in the drawing space.
#pragma once

#include "platform/math/MathTypes.h"

namespace Core::CustomGizmos {

class WireCube {
public:
    /// Draws the edges of the box of `size` (full extents) around `center` in `color`.
    static void Draw(Platform::Vec3 center, Platform::Vec3 size, Platform::Rgba color);
};

}  // namespace Core::CustomGizmos
