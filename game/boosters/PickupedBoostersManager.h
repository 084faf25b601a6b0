// PickupedBoostersManager: the timers of the boosters the vehicle has picked up. The vehicle holds
// it so that boosters can find it; the timers themselves come with the boosters.
#pragma once

#include "platform/object/Component.h"

namespace Crushline {

class PickupedBoostersManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }
};

}  // namespace Crushline
