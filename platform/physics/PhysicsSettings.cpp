/*
 * Registers the settings type with the engine's type system by name.
 */
#include "platform/physics/PhysicsSettings.h"

PLATFORM_REGISTER_TYPE(Platform::PhysicsSettings);
