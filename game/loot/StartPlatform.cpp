/*
 * Keeps a map from each house's concrete class to the house, built from the direct children of one
 * parent object. OnStart fills it, or the first lookup if that comes sooner. A class not in the
 * map gives null, which GetHouse turns into an exception.
 */
#include "game/loot/StartPlatform.h"

#include "game/world/WorldManager.h"
#include "platform/log/Log.h"

PLATFORM_REGISTER_TYPE(Crushline::StartPlatform);

namespace Crushline {

void StartPlatform::OnStart() {
    WorldManager* world = WorldManager::Instance();
    if (!world || world->StartPlatform() != this) {
        Platform::Destroy(GetObject());
        return;
    }
    RegisterHouses();
}

void StartPlatform::EditorSetParentHouses(Platform::SceneObject* parent) {
    _parentHouses = parent;
    _isRegistered = false;
}

void StartPlatform::RegisterHouses() {
    _houses.clear();
    // Set before the parent is checked, so a platform without a parent keeps an empty map instead
    // of rebuilding it at each lookup.
    _isRegistered = true;
    Platform::SceneObject* parent = _parentHouses.Get();
    if (!parent) return;
    for (Platform::Transform* child : parent->GetTransform().Children()) {
        auto* house = child->GetObject().GetComponent<PlatformHouse>();
        if (!house) continue;
        // The dynamic class is the key: a subclass of SellHouse would not be found by
        // GetHouse<SellHouse>.
        const std::type_index type(typeid(*house));
        if (!_houses.emplace(type, Platform::Ref<PlatformHouse>(house)).second)
            Platform::Log::Warning("StartPlatform: a second house of class {0} under {1} is ignored",
                                   Platform::DemangledName(typeid(*house)), Path());
    }
}

PlatformHouse* StartPlatform::FindHouse(std::type_index type) {
    if (!_isRegistered) RegisterHouses();
    auto it = _houses.find(type);
    return it == _houses.end() ? nullptr : it->second.Get();
}

}  // namespace Crushline
