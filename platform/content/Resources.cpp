/*
 * Turns a resource folder name into a content path below resources/ for the asset store, and words
 * the exception for a mismatched asset type.
 */
#include "platform/content/Resources.h"

#include <fmt/format.h>

namespace Platform {

std::vector<Ref<Asset>> Resources::LoadAll(std::string_view resourceFolder) {
    return AssetStore::Instance().LoadFolder("resources/" + std::string(resourceFolder));
}

void Resources::ThrowWrongType(std::string_view path, const Asset& asset, const std::string& expected) {
    throw std::invalid_argument(fmt::format("asset '{}' is a {}, not a {}", path, asset.Type().Name(), expected));
}

}  // namespace Platform
