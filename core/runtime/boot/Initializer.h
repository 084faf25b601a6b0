// Initializer: the boot component of the boot scene. On creation it reads the boot settings,
// applies frame rate and multi-touch, creates the framework's persistent services, runs the
// configured service loaders and, once all report loaded, asks the level order for the next scene.
// It boots once per process: a later Initializer stays inert.
#pragma once

#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/ServiceInitializer.h"

#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string_view>
#include <vector>

namespace Core::Settings::Initializer {

class Initializer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// True once a boot has begun; stays true for the process.
    [[nodiscard]] static bool IsInitialized();
    static void SetIsInitialized(bool value);
    /// Back to the state of a new process (tests only).
    static void ResetForTests();

    /// The loaders cloned by this boot and not yet seen loaded.
    [[nodiscard]] const std::vector<Platform::Ref<ServiceInitializer>>& PendingLoaders() const { return _list; }

    void OnCreate() override;

private:
    void Initialize();
    Platform::Routine LoadRoutine(Platform::Ref<InitializeSettingsManager> init);

    std::vector<Platform::Ref<ServiceInitializer>> _list;
    int _servicesCount = 0;
};

}  // namespace Core::Settings::Initializer
