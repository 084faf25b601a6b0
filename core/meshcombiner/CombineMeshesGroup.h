// CombineMeshesGroup: the mesh renderers that are merged together under one group name.
#pragma once

#include "platform/object/Reflection.h"
#include "platform/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace Core::MeshCombiner {

struct CombineMeshesGroup {
    std::string GroupName;
    std::vector<Platform::Ref<Platform::MeshRenderer>> MeshRenderers;

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("GroupName", &CombineMeshesGroup::GroupName);
        b.Field("MeshRenderers", &CombineMeshesGroup::MeshRenderers);
    }
};

}  // namespace Core::MeshCombiner
