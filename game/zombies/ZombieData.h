// ZombieData: the tuning of one kind of zombie (hit points, resistance against the roller, speed,
// chase radius, how much it slows the car, its loot). One asset per kind, shared by its zombies.
#pragma once

#include "core/runtime/timers/MinMax.h"
#include "game/world/SelectFileSctiptableObject.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class ZombieData : public SelectFileSctiptableObject {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        SelectFileSctiptableObject::Reflect(b);
        b.Field("DropBonesCount", &ZombieData::DropBonesCount)
            .Field("MovementSpeed", &ZombieData::MovementSpeed)
            .Field("RadiusPlayerDetect", &ZombieData::RadiusPlayerDetect)
            .Field("HP", &ZombieData::HP)
            .Field("SlowDownCarMultiplier", &ZombieData::SlowDownCarMultiplier)
            .Field("Resist", &ZombieData::Resist)
            .Field("InvulnerabilityTime", &ZombieData::InvulnerabilityTime)
            .Field("IsUse", &ZombieData::IsUse)
            .Field("Template", &ZombieData::Template)
            .Field("IsDrawGizmos", &ZombieData::IsDrawGizmos);
    }

    /// The smallest resistance used at run time: a zombie authored at or below 0 is read as this.
    static constexpr float MinResist = 0.001f;

    /// Loot pickups dropped at death.
    int DropBonesCount = 1;
    /// Maximum speed of the path-finding agent (m/s).
    float MovementSpeed = 1.f;
    /// Chase radius (m) between the zombie's body and the vehicle.
    float RadiusPlayerDetect = 1.f;
    /// Hit points at start.
    int HP = 100;
    /// The car's slow-down: Max against a roller of no break strength, Min against one at least as
    /// strong as Resist.
    Core::MinMax SlowDownCarMultiplier{0.f, 1.f};
    /// Resistance against the roller's break strength; must be authored above 0.
    float Resist = 0.f;
    /// Seconds of invulnerability after a hit that does not kill.
    float InvulnerabilityTime = 0.5f;

    // Authoring only: nothing at run time reads these.
    bool IsUse = true;
    Platform::Ref<Platform::SceneObject> Template;
    bool IsDrawGizmos = false;
};

}  // namespace Crushline
