// CollectableContainer: the cargo on the vehicle's back. The vehicle offers it every pickup within
// reach; the container says whether it took it. Slots, capacity and selling come with the loot.
#pragma once

#include "platform/object/Component.h"

namespace Crushline {

class ICollectable;

class CollectableContainer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Offers one pickup; false when the container takes nothing more (the scan stops there).
    /// `isPlayFullAnimation` plays the flight into the slot.
    virtual bool Pickup(ICollectable& collectable, bool isPlayFullAnimation);
};

}  // namespace Crushline
