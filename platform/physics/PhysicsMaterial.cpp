/*
 * Registers PhysicsMaterial with the type system, so Reflect's fields become known.
 */
#include "platform/physics/PhysicsMaterial.h"

PLATFORM_REGISTER_TYPE(Platform::PhysicsMaterial);
