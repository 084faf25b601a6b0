// PhysicsMaterialsContainer: the world's physics materials by key (a zombie standing on ground, a
// zombie that has lost it). Reached through the world root.
#pragma once

#include "game/zombies/ZombieEnums.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/PhysicsMaterial.h"

#include <map>

namespace Crushline {

class PhysicsMaterialsContainer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_keyYoMaterial", &PhysicsMaterialsContainer::_keyYoMaterial);
    }

    /// The material of `key`, or null when the key is not mapped.
    [[nodiscard]] Platform::PhysicsMaterial* GetMaterial(Core::PhysicsMaterialKey key) const;
    /// Maps `key` to `material`, replacing an earlier one (tests, code-built worlds).
    void SetMaterial(Core::PhysicsMaterialKey key, Platform::Ref<Platform::PhysicsMaterial> material);

private:
    std::map<Core::PhysicsMaterialKey, Platform::Ref<Platform::PhysicsMaterial>> _keyYoMaterial;
};

}  // namespace Crushline
