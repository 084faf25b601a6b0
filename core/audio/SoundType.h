// SoundType: the volume group a sound plays in.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(SoundType, Sound = 0, Music = 1)

}  // namespace Core
