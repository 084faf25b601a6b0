// ICollectable: a loot pickup as the vehicle sees it. The pickup scan finds it on the object of a
// collider on the "Collectable" layer and hands it to the cargo container.
#pragma once

#include "platform/math/MathTypes.h"

#include <functional>

namespace Platform {
class Transform;
}

namespace Crushline {

class ICollectable {
public:
    virtual ~ICollectable() = default;
    /// Re-parents the pickup under parent and jumps it to localPosition with a hop of jumpPower
    /// over duration seconds; onComplete runs when it lands.
    virtual void LocalJump(Platform::Transform& parent, Platform::Vec3 localPosition, float jumpPower, float duration,
                           std::function<void(ICollectable&)> onComplete) = 0;
    /// Flies into a cargo slot at localPosition under parent, ending at uniform scale size.
    virtual void Collect(Platform::Transform& parent, float size, Platform::Vec3 localPosition,
                         std::function<void(ICollectable&)> onComplete) = 0;
    /// Flies to a sell point under parent; onSelled receives the money it is worth when it arrives.
    virtual void Sell(Platform::Transform& parent, std::function<void(int)> onSelled) = 0;
};

}  // namespace Crushline
