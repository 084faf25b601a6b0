/*
 * Finds settings assets by type and remembers them in a process-wide map of handles. Lookup
 * returns a cached asset while its handle is live, and otherwise scans the resource folder and
 * stores the result, null included.
 */
#include "core/runtime/boot/Settings.h"

#include "platform/content/Resources.h"
#include "platform/log/Log.h"

#include <stdexcept>

namespace Core::Settings {
namespace {

struct Registry {
    std::unordered_map<std::type_index, Platform::Ref<Platform::Asset>> Map;
    int Loads = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Platform::Asset* Settings::Lookup(std::type_index type, bool (*isInstance)(const Platform::Asset*)) {
    Registry& r = TheRegistry();
    auto it = r.Map.find(type);
    if (it != r.Map.end())
        if (Platform::Asset* live = it->second.Get()) return live;
    ++r.Loads;
    Platform::Asset* found = nullptr;
    for (const Platform::Ref<Platform::Asset>& asset : Platform::Resources::LoadAll(Folder)) {
        // The test accepts derived types, so a lookup by a base type can find and cache a derived
        // asset under the base's key.
        if (Platform::Asset* a = asset.Get(); a && isInstance(a)) {
            found = a;
            break;
        }
    }
    r.Map[type] = found;
    return found;
}

void Settings::ThrowMissing(const char* typeName) {
    throw std::runtime_error(fmt::format("Settings: no {0} asset in the resource folder {1}", typeName, Folder));
}

int Settings::FolderLoadCount() {
    return TheRegistry().Loads;
}

void Settings::ResetForTests() {
    TheRegistry().Map.clear();
    TheRegistry().Loads = 0;
}

}  // namespace Core::Settings
