// Settings: the registry through which framework components reach their settings asset by type.
// Assets come from the resource folder "Core" and are cached per type; a cached asset that has gone
// (or a type with no asset) makes the next lookup load the folder again.
#pragma once

#include "platform/content/Asset.h"
#include "platform/object/Ref.h"

#include <concepts>
#include <typeindex>
#include <unordered_map>

namespace Core::Settings {

class Settings {
public:
    Settings() = delete;

    /// The settings asset of type T from the folder "Core" (the first in load order), or null
    /// when the folder holds none.
    template <std::derived_from<Platform::Asset> T>
    [[nodiscard]] static T* GetSettingsObject() {
        return static_cast<T*>(
            Lookup(typeid(T), [](const Platform::Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }));
    }
    /// The same, throwing std::runtime_error naming T when the folder holds none.
    template <std::derived_from<Platform::Asset> T>
    [[nodiscard]] static T& Require(const char* typeName) {
        T* t = GetSettingsObject<T>();
        if (!t) ThrowMissing(typeName);
        return *t;
    }

    /// The name of the resource folder the registry reads.
    static constexpr const char* Folder = "Core";
    /// How many times the registry has loaded the folder (for tests and diagnostics).
    [[nodiscard]] static int FolderLoadCount();
    /// Empties the cache and the count (tests only).
    static void ResetForTests();

private:
    static Platform::Asset* Lookup(std::type_index type, bool (*isInstance)(const Platform::Asset*));
    [[noreturn]] static void ThrowMissing(const char* typeName);
};

}  // namespace Core::Settings
