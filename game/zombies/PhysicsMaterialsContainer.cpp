/*
 * Keeps a map from key to material reference, filled from content or through SetMaterial.
 */
#include "game/zombies/PhysicsMaterialsContainer.h"

PLATFORM_REGISTER_TYPE(Crushline::PhysicsMaterialsContainer);

namespace Crushline {

Platform::PhysicsMaterial* PhysicsMaterialsContainer::GetMaterial(Core::PhysicsMaterialKey key) const {
    // Uses find, so asking for an unmapped key adds no entry; callers must handle null.
    auto it = _keyYoMaterial.find(key);
    return it == _keyYoMaterial.end() ? nullptr : it->second.Get();
}

void PhysicsMaterialsContainer::SetMaterial(Core::PhysicsMaterialKey key,
                                            Platform::Ref<Platform::PhysicsMaterial> material) {
    _keyYoMaterial[key] = material;
}

}  // namespace Crushline
