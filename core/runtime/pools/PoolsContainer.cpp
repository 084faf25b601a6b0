/*
 * Registers the container asset type and builds its type label, such as "Type: Particle".
 */
#include "core/runtime/pools/PoolsContainer.h"

PLATFORM_REGISTER_TYPE(Core::Settings::PoolsContainer);

namespace Core::Settings {

std::string PoolsContainer::GetTitleType() const {
    return "Type: " + EnumInfoOf(static_cast<PoolType*>(nullptr)).NameOf(static_cast<int64_t>(PoolControllerType));
}

}  // namespace Core::Settings
