// InitializeSettingsManager: settings asset saying which optional services the boot creates and
// which service loaders it runs before the first scene is loaded.
#pragma once

#include "core/runtime/boot/ServiceInitializer.h"

#include "platform/content/Asset.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <vector>

namespace Core::Settings {

class InitializeSettingsManager : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("InputController", &InitializeSettingsManager::InputController);
        b.Field("TapticManager", &InitializeSettingsManager::TapticManager);
        b.Field("MonoUpdator", &InitializeSettingsManager::MonoUpdator);
        b.Field("NetworkConnection", &InitializeSettingsManager::NetworkConnection);
        b.Field("CheatManager", &InitializeSettingsManager::CheatManager);
        b.Field("CheatManagerTemplate", &InitializeSettingsManager::CheatManagerTemplate);
        b.Field("IsIncludeCheatManagerInBuild", &InitializeSettingsManager::IsIncludeCheatManagerInBuild);
        b.Field("ServiceInitializers", &InitializeSettingsManager::ServiceInitializers);
    }

    /// Create the input service.
    bool InputController = true;
    /// Create the haptics service.
    bool TapticManager = true;
    /// Create the frame dispatcher (timers need it).
    bool MonoUpdator = false;
    /// Create the connectivity probe.
    bool NetworkConnection = false;
    /// Create the debug cheat menu by cloning CheatManagerTemplate (with IsIncludeCheatManagerInBuild).
    bool CheatManager = false;
    Platform::Ref<Platform::SceneObject> CheatManagerTemplate;
    /// Second gate of the cheat menu: both flags must be on.
    bool IsIncludeCheatManagerInBuild = false;
    /// Loader templates to clone and run, in order; empty entries are skipped.
    std::vector<Platform::Ref<ServiceInitializer>> ServiceInitializers;
};

}  // namespace Core::Settings
