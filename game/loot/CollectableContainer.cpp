#include "game/loot/CollectableContainer.h"

PLATFORM_REGISTER_TYPE(Crushline::CollectableContainer);

namespace Crushline {

bool CollectableContainer::Pickup(ICollectable&, bool) {
    return false;
}

}  // namespace Crushline
