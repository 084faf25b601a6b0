// The upgrade enumerations: which upgrade (its member name also forms the saved key), which group
// of upgrades is summed together, and which number of an upgrade level is read.
#pragma once

#include "platform/object/Reflection.h"

namespace Crushline {

PLATFORM_ENUM(UpgradeKey, SpikeRings, NumberOfSpikes, SpikeSize, RotationSpeed, CarSpeed, Capacity)
PLATFORM_ENUM(UpgradeType, Damage, Speed, Capacity)
PLATFORM_ENUM(UpgradeValueKey, UpgradeValue, BreakResist)

/// The member name of a key ("SpikeRings").
[[nodiscard]] std::string NameOf(UpgradeKey key);
/// The member name of a type ("Damage").
[[nodiscard]] std::string NameOf(UpgradeType type);

}  // namespace Crushline
