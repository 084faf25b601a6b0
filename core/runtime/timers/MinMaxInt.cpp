/*
 * Registers MinMaxInt with the platform's reflection under its type name.
 */
#include "core/runtime/timers/MinMaxInt.h"

PLATFORM_REGISTER_TYPE(Core::MinMaxInt);
