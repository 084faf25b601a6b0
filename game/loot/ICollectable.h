// ICollectable: a loot pickup as the vehicle sees it. The pickup scan finds it on the object of a
// collider on the "Collectable" layer and hands it to the cargo container.
#pragma once

namespace Crushline {

class ICollectable {
public:
    virtual ~ICollectable() = default;
};

}  // namespace Crushline
