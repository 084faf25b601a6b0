// PlatformHouse: the base of the houses on the start platform. It counts the vehicle's colliders
// inside the house's trigger volume, so a vehicle with several colliders enters and leaves once.
#pragma once

#include "game/loot/IInteractable.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"

namespace Crushline {

class PlatformHouse : public Platform::Component, public IInteractable {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Raised when the first of the vehicle's colliders comes in (the count goes from 0 to 1).
    Platform::Event<> OnFirstEnter;
    /// Raised when the last of them leaves (the count goes from 1 to 0).
    Platform::Event<> OnLastExit;

    /// One more of the vehicle's colliders is inside.
    void StartInteract() override;
    /// One of them has left. A leave without an entry (the count already 0) is ignored.
    void StopInteract() override;

    /// How many of the vehicle's colliders are inside now.
    [[nodiscard]] int PlayerCollidersInside() const { return _playerCollidersInside; }

protected:
    int _playerCollidersInside = 0;
};

}  // namespace Crushline
