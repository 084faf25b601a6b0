// MinMaxInt: an authored integer range; as a random range its upper end is excluded.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

struct MinMaxInt {
    int Min = 0;
    int Max = 0;

    MinMaxInt() = default;
    MinMaxInt(int min, int max) : Min(min), Max(max) {}

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Min", &MinMaxInt::Min);
        b.Field("Max", &MinMaxInt::Max);
    }
    friend bool operator==(const MinMaxInt&, const MinMaxInt&) = default;
};

}  // namespace Core
