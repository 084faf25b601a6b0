// PoolType: which returning component a pool attaches to its clones.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

/// `Default` clones are returned by code; `Particle` clones return themselves when their particles stop.
PLATFORM_ENUM(PoolType, Default, Particle)

}  // namespace Core
