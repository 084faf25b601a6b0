/*
 * Registers the ServiceInitializer type with the platform and does nothing else.
 */
#include "core/runtime/ServiceInitializer.h"

PLATFORM_REGISTER_TYPE(Core::ServiceInitializer);
