// Scene request modes and results of the scene service.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

/// `Single` replaces every scene that is not persistent; `Additive` opens on top of them.
PLATFORM_ENUM(LoadSceneType, Single, Additive)

/// How a scene request ended.
PLATFORM_ENUM(LoadSceneResult, Success, Failed, Canceled)

}  // namespace Core
