/*
 * Builds the pool groups and then serves lookups by group and pool name. The first Init loads the
 * containers and passes them to the second, which claims the single instance, then makes a scene
 * object for each container and a pool for each of its entries. Lookups throw for a name that was
 * not built, so they belong after Init.
 */
#include "core/runtime/pools/PoolsManager.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::PoolsManager);

namespace Core {
PoolsManager* PoolsManager::Instance() {
    return SingleInstance<PoolsManager>::Get();
}

void PoolsManager::ResetInstanceForTests() {
    SingleInstance<PoolsManager>::Reset();
}

void PoolsManager::Init(Settings::PoolSettingsManager* poolsManager) {
    // Tested before the load, so a surplus manager reads no containers and builds nothing. Calling
    // Init again on the live manager passes this test.
    if (PoolsManager* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    const std::vector<Platform::Ref<Settings::PoolsContainer>> containers =
        Platform::Resources::LoadAll<Settings::PoolsContainer>("Core");
    Init(poolsManager, containers);
}

void PoolsManager::Init(Settings::PoolSettingsManager*,
                        std::span<const Platform::Ref<Settings::PoolsContainer>> containers) {
    // When the claim is refused, no group is built.
    if (!SingleInstance<PoolsManager>::Claim(*this, true)) return;
    for (const Platform::Ref<Settings::PoolsContainer>& ref : containers) {
        const Settings::PoolsContainer* container = ref.Get();
        // References that resolve to nothing are skipped, whereas a repeated group name or an
        // absent template throws and ends the build.
        if (!container) continue;
        const std::string& key = container->Name();
        if (_keyToPoolData.contains(key))
            throw std::invalid_argument(fmt::format("PoolsManager: pool group {0} is defined twice", key));
        Platform::SceneObject& groupObject = Platform::SceneObject::Create(key, &GetTransform());
        PoolsGameplayData& data =
            _keyToPoolData.emplace(key, PoolsGameplayData(container->PoolControllerType)).first->second;
        for (const Settings::PoolsContainerData& entry : container->Datas) {
            const Platform::SceneObject* pooledTemplate = entry.PoolTemplate.Get();
            if (!pooledTemplate)
                throw std::invalid_argument(
                    fmt::format("PoolsManager: pool {0} of group {1} has no template", entry.PoolName, key));
            // The entry's name serves both as the lookup key and as the name of the pool's scene
            // object.
            data.CreatePool(entry.PoolName, entry.PoolName, *pooledTemplate, entry.InitCount,
                            &groupObject.GetTransform());
        }
    }
}

// The enum overload ends up here: the key Money::Coin arrives as group "Money" and name "Coin".
Pool& PoolsManager::GetPool(std::string_view group, std::string_view name) {
    auto g = _keyToPoolData.find(group);
    if (g == _keyToPoolData.end()) throw std::out_of_range(fmt::format("PoolsManager: no pool group {0}", group));
    auto p = g->second.Pools.find(name);
    // The map keeps a reference, not the pool itself, so a pool destroyed since the build counts
    // as missing.
    if (p == g->second.Pools.end() || !p->second)
        throw std::out_of_range(fmt::format("PoolsManager: no pool {0} in group {1}", name, group));
    return *p->second;
}

// Pools that no longer exist are passed over; each of the others works from its own snapshot of
// handed-out clones.
void PoolsManager::ReturnAll() {
    for (auto& [group, data] : _keyToPoolData)
        for (auto& [name, pool] : data.Pools)
            if (Pool* p = pool.Get()) p->ReturnAll();
}

}  // namespace Core
