// PoolsGameplayData: one pool group at run time: the group's pool type and its pools by name.
#pragma once

#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolType.h"

#include "platform/object/Ref.h"

#include <map>
#include <string>

namespace Core {

class PoolsGameplayData {
public:
    explicit PoolsGameplayData(PoolType poolContainerType) : PoolContainerType(poolContainerType) {}

    PoolType PoolContainerType;
    /// The group's pools by PoolName.
    std::map<std::string, Platform::Ref<Pool>, std::less<>> Pools;

    /// Makes a pool under `parent` and files it under `key`; throws when the key is taken.
    Pool& CreatePool(const std::string& key, const std::string& name, const Platform::SceneObject& pooledTemplate,
                     int initCount, Platform::Transform* parent);
};

}  // namespace Core
