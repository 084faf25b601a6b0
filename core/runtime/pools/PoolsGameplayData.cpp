/*
 * Creates pools of the group's type and files them by key.
 */
#include "core/runtime/pools/PoolsGameplayData.h"

#include "platform/log/Log.h"

#include <stdexcept>

namespace Core {

Pool& PoolsGameplayData::CreatePool(const std::string& key, const std::string& name,
                                    const Platform::SceneObject& pooledTemplate, int initCount,
                                    Platform::Transform* parent) {
    // Checked before the pool is made, so a duplicate key throws without leaving an extra scene
    // object under the parent.
    if (Pools.contains(key))
        throw std::invalid_argument(fmt::format("PoolsGameplayData: pool {0} is defined twice", key));
    Pool& pool = Pool::Create(pooledTemplate, initCount, name, parent, PoolContainerType);
    Pools.emplace(key, &pool);
    return pool;
}

}  // namespace Core
