// PoolsContainer: settings asset describing one pool group. Its asset name is the group's name and
// equals the name of the matching nested enum of PoolEnums; each entry is one pool of the group.
#pragma once

#include "core/runtime/pools/PoolType.h"

#include "platform/content/Asset.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <string>
#include <vector>

namespace Core::Settings {

/// One pool of a group: its key (the enum member's name), clones made in advance and the template.
struct PoolsContainerData {
    std::string PoolName;
    int InitCount = 0;
    Platform::Ref<Platform::SceneObject> PoolTemplate;

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("PoolName", &PoolsContainerData::PoolName);
        b.Field("InitCount", &PoolsContainerData::InitCount);
        b.Field("PoolTemplate", &PoolsContainerData::PoolTemplate);
    }
};

class PoolsContainer : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("PoolControllerType", &PoolsContainer::PoolControllerType);
        b.Field("Datas", &PoolsContainer::Datas);
    }

    /// The type of every pool of the group.
    PoolType PoolControllerType = PoolType::Default;
    /// The pools of the group, in order.
    std::vector<PoolsContainerData> Datas;

    /// Authoring label: the asset's name (empty when it has none).
    [[nodiscard]] std::string GetFoldoutGroupName() const { return Name(); }
    /// Authoring label: "Type: " and the member name of PoolControllerType.
    [[nodiscard]] std::string GetTitleType() const;
    /// Authoring hook; nothing to do at run time.
    void EditGroup() {}
};

}  // namespace Core::Settings
