// AnimatorParamType: the kinds of animation parameter a typed writer can drive.
#pragma once

#include "platform/object/Reflection.h"

#include <cstdint>

namespace Core {

enum class AnimatorParamType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

}  // namespace Core
