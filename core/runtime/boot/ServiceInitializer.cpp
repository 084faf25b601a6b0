/*
 * Registers the abstract ServiceInitializer base with the platform; concrete loaders derive from
 * it.
 */
#include "core/runtime/boot/ServiceInitializer.h"

PLATFORM_REGISTER_TYPE(Core::ServiceInitializer);
