// PhysicsMaterialsContainer: the world's physics materials by key (a zombie on the ground, a
// zombie that has lost it), authored once in the world scene.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/PhysicsMaterial.h"

#include <vector>

namespace Crushline {

PLATFORM_ENUM(PhysicsMaterialKey, Zombie, ZombieNoFriction)

/// One entry of the authored map.
struct PhysicsMaterialEntry {
    PhysicsMaterialKey Key = PhysicsMaterialKey::Zombie;
    Platform::Ref<Platform::PhysicsMaterial> Material;
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Key", &PhysicsMaterialEntry::Key).Field("Material", &PhysicsMaterialEntry::Material);
    }
};

class PhysicsMaterialsContainer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_keyYoMaterial", &PhysicsMaterialsContainer::_keyYoMaterial);
    }

    /// The material of the key, or null when the key is not mapped (the first entry of a key counts).
    [[nodiscard]] Platform::PhysicsMaterial* GetMaterial(PhysicsMaterialKey key) const;

private:
    std::vector<PhysicsMaterialEntry> _keyYoMaterial;
};

}  // namespace Crushline
