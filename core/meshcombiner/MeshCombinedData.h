// MeshCombinedData: a settings asset where authoring tools keep combined meshes (as the content
// paths of their mesh files). Nothing reads it at run time.
#pragma once

#include "platform/content/Asset.h"

#include <string>
#include <vector>

namespace Core::MeshCombiner {

class MeshCombinedData final : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Platform::Asset::Reflect(b);
        b.Field("Meshes", &MeshCombinedData::Meshes);
    }
    /// Content paths of the stored meshes.
    std::vector<std::string> Meshes;
};

}  // namespace Core::MeshCombiner
