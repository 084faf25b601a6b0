/*
 * Registers the MinMaxInt type with the platform and does nothing else.
 */
#include "core/runtime/MinMaxInt.h"

PLATFORM_REGISTER_TYPE(Core::MinMaxInt);
