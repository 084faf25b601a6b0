/*
 * Registers the MinMax type with the platform and does nothing else.
 */
#include "core/runtime/MinMax.h"

PLATFORM_REGISTER_TYPE(Core::MinMax);
