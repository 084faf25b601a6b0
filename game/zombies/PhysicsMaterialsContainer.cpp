#include "game/zombies/PhysicsMaterialsContainer.h"

PLATFORM_REGISTER_TYPE(Crushline::PhysicsMaterialsContainer);

namespace Crushline {

Platform::PhysicsMaterial* PhysicsMaterialsContainer::GetMaterial(Core::PhysicsMaterialKey key) const {
    for (const auto& e : _keyYoMaterial)
        if (e.Key == key) return e.Material.Get();
    return nullptr;
}

void PhysicsMaterialsContainer::SetMaterial(Core::PhysicsMaterialKey key, Platform::Ref<Platform::PhysicsMaterial> material) {
    for (auto& e : _keyYoMaterial)
        if (e.Key == key) {
            e.Material = material;
            return;
        }
    _keyYoMaterial.push_back({key, material});
}

}  // namespace Crushline
