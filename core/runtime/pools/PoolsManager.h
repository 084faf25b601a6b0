// PoolsManager: the pools service. Built once by the boot from every PoolsContainer asset of the
// resource folder "Core": one scene object per group under the manager, one pool per entry. Pools
// are found by a member of a PoolEnums nested enum (group = the enum's name, pool = the member's).
#pragma once

#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolEnums.h"
#include "core/runtime/pools/PoolSettingsManager.h"
#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsGameplayData.h"

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace Core {

class PoolsManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live service, or null before the boot made it.
    [[nodiscard]] static PoolsManager* Instance();
    /// Forgets the live service (tests only).
    static void ResetInstanceForTests();

    /// Becomes the service and builds every pool from the containers of the resource folder "Core".
    /// A second manager destroys its own object instead. The settings asset is not read.
    void Init(Settings::PoolSettingsManager* poolsManager);
    /// The same from a given list of containers, in that order.
    void Init(Settings::PoolSettingsManager* poolsManager,
              std::span<const Platform::Ref<Settings::PoolsContainer>> containers);

    /// The pool of a key; throws std::out_of_range naming the missing group or pool.
    template <PoolKey E>
    [[nodiscard]] Pool& GetPool(E key) {
        const Platform::EnumInfo& info = EnumInfoOf(static_cast<E*>(nullptr));
        if (const std::string* name = info.FindName(static_cast<int64_t>(key))) return GetPool(info.Name(), *name);
        return GetPool(info.Name(), info.NameOf(static_cast<int64_t>(key)));
    }
    /// The pool of a group and pool name; throws std::out_of_range naming the missing one.
    [[nodiscard]] Pool& GetPool(std::string_view group, std::string_view name);

    /// A clone handed out by the key's pool.
    template <PoolKey E>
    [[nodiscard]] Platform::SceneObject* GetElement(E key) {
        return GetPool(key).Get();
    }
    /// The component T of a clone handed out by the key's pool (null when it has none).
    template <class T, PoolKey E>
    [[nodiscard]] T* GetElement(E key) {
        return GetPool(key).template Get<T>();
    }
    /// Returns every handed-out clone of every pool.
    void ReturnAll();

    /// The groups by container name.
    [[nodiscard]] const std::map<std::string, PoolsGameplayData, std::less<>>& Groups() const { return _keyToPoolData; }

private:
    std::map<std::string, PoolsGameplayData, std::less<>> _keyToPoolData;
};

}  // namespace Core
