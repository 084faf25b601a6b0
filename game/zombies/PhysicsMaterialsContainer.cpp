#include "game/zombies/PhysicsMaterialsContainer.h"

PLATFORM_REGISTER_TYPE(Crushline::PhysicsMaterialsContainer);

namespace Crushline {

Platform::PhysicsMaterial* PhysicsMaterialsContainer::GetMaterial(PhysicsMaterialKey key) const {
    for (const PhysicsMaterialEntry& e : _keyYoMaterial)
        if (e.Key == key) return e.Material.Get();
    return nullptr;
}

}  // namespace Crushline
