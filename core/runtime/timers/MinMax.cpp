/*
 * Registers MinMax with the platform's reflection under its type name.
 */
#include "core/runtime/timers/MinMax.h"

PLATFORM_REGISTER_TYPE(Core::MinMax);
