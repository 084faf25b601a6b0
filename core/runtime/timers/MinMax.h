// MinMax: an authored float range (settings assets hold them, for example a slow-down range).
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

struct MinMax {
    float Min = 0.f;
    float Max = 0.f;

    MinMax() = default;
    MinMax(float min, float max) : Min(min), Max(max) {}

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Min", &MinMax::Min);
        b.Field("Max", &MinMax::Max);
    }
    friend bool operator==(const MinMax&, const MinMax&) = default;
};

}  // namespace Core
