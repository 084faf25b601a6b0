// PoolEnums: the pool keys. The name of each nested enum names a pool group (a PoolsContainer asset
// of the same name), and each member names a pool of that group.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

class PoolEnums {
public:
    /// Booster timer widgets.
    PLATFORM_NESTED_ENUM(UI, BoosterTimer)
    /// Loot pickups of the money dropper.
    PLATFORM_NESTED_ENUM(Money, Bone, ZombieBox, Coin, ZombieBoxWithMesh)
    /// Zombie effects.
    PLATFORM_NESTED_ENUM(FX_Zombies, DropMoney, BloodExplosion, BloodWeaponCollision)
    /// Progress reward effects.
    PLATFORM_NESTED_ENUM(FX_UI, ProgressBarStarBrush, MoneyProgrssClaimed)
    /// Explosion effect.
    PLATFORM_NESTED_ENUM(FX_Boosters, Tnt)
};

/// A pool key: one of the nested enums of PoolEnums (any reflected enum names a group the same way).
template <class E>
concept PoolKey = Platform::ReflectedEnum<E>;

}  // namespace Core
