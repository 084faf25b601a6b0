// StartPlatform: the platform at the origin where the vehicle starts, sells and upgrades; its
// houses stand under one parent and are found by their class. Only the world's platform stays: a
// platform authored into a level scene for editing removes itself when the level plays in the world.
#pragma once

#include "game/loot/PlatformHouse.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace Crushline {

class StartPlatform : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_parentHouses", &StartPlatform::_parentHouses);
    }

    /// The object whose children are the houses.
    [[nodiscard]] Platform::SceneObject* ParentHouses() const { return _parentHouses.Get(); }

    /// The platform's house of exactly class T. Throws when the platform holds none (an authoring
    /// fault). The registry is built on the first frame, or on the first lookup if that comes sooner.
    template <class T>
    [[nodiscard]] T& GetHouse() {
        PlatformHouse* house = FindHouse(typeid(T));
        if (!house)
            throw std::runtime_error("StartPlatform: no house of class " + Platform::DemangledName(typeid(T)) +
                                     " under " + Path());
        return static_cast<T&>(*house);
    }

    /// Destroys its own scene object unless it is the world's platform; registers the houses.
    void OnStart() override;
    /// Tests and code-built worlds: the parent of the houses (the registry is rebuilt on next use).
    void EditorSetParentHouses(Platform::SceneObject* parent);

private:
    PlatformHouse* FindHouse(std::type_index type);
    void RegisterHouses();

    Platform::Ref<Platform::SceneObject> _parentHouses;
    std::map<std::type_index, Platform::Ref<PlatformHouse>> _houses;
    bool _isRegistered = false;
};

}  // namespace Crushline
