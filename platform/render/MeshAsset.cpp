/*
 * Turns OBJ files of the content folder into mesh assets; a loader registered for "obj" during
 * static initialisation passes each path to FromObjFile.
 */
#include "platform/render/MeshAsset.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::MeshAsset);

std::unique_ptr<MeshAsset> MeshAsset::FromObjFile(std::string_view contentPath) {
    const std::string path(contentPath);
    return std::make_unique<MeshAsset>(Mesh::ParseObj(ContentRoot::ReadText(path), path));
}

namespace {

std::unique_ptr<Asset> LoadObjAsset(std::string_view contentPath) {
    return MeshAsset::FromObjFile(contentPath);
}

// The comma expression runs the registration for its effect and yields true.
[[maybe_unused]] const bool g_objLoaderRegistered = (AssetStore::RegisterFileLoader("obj", &LoadObjAsset), true);

}  // namespace
}  // namespace Platform
