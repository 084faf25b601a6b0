#include "game/loot/PlatformHouse.h"

#include "platform/object/Reflection.h"

PLATFORM_REGISTER_TYPE(Crushline::PlatformHouse);

namespace Crushline {

void PlatformHouse::StartInteract() {
    if (++_playerCollidersInside == 1) OnFirstEnter.Raise();
}

void PlatformHouse::StopInteract() {
    // A count below zero would make the next entry raise nothing: an unmatched leave changes nothing.
    if (_playerCollidersInside <= 0) return;
    if (--_playerCollidersInside == 0) OnLastExit.Raise();
}

}  // namespace Crushline
