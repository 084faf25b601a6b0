/*
 * Boots the framework from its settings assets and hands over to the level order. OnCreate runs
 * Initialize unless a boot has already begun, and turns exceptions into BootFailure reports.
 * Initialize gathers the required assets, applies engine settings, creates the services and starts
 * LoadRoutine, which clones the configured loaders and polls them until none is left, then
 * requests the first scene. _list and _servicesCount describe the same remaining loaders and must
 * change together.
 */
#include "core/runtime/boot/Initializer.h"

#include "core/audio/AudioManager.h"
#include "core/input/InputController.h"
#include "core/runtime/boot/BootFailure.h"
#include "core/runtime/boot/BootWatch.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/OtherSettings.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/connectivity/NetworkConnection.h"
#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/pools/PoolSettingsManager.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/LevelsTreeManager.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/runtime/timers/MonoUpdator.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Settings::Initializer::Initializer);

namespace Core::Settings::Initializer {
namespace {

bool& InitializedFlag() {
    static bool initialized = false;
    return initialized;
}

}  // namespace

bool Initializer::IsInitialized() {
    return InitializedFlag();
}
void Initializer::SetIsInitialized(bool value) {
    InitializedFlag() = value;
}
void Initializer::ResetForTests() {
    InitializedFlag() = false;
    BootFailure::ResetForTests();
}

void Initializer::OnCreate() {
    if (IsInitialized()) return;
    try {
        Initialize();
    } catch (const std::exception& e) {
        BootFailure::Report(e.what());
    }
}

void Initializer::Initialize() {
    // Both boot assets are required before anything is created, so a missing one stops the boot
    // with its name and leaves no half-made set of services behind.
    OtherSettings& other = Settings::Require<OtherSettings>("OtherSettings");
    InitializeSettingsManager& init = Settings::Require<InitializeSettingsManager>("InitializeSettingsManager");
    LevelsTreeManager& levels = Settings::Require<LevelsTreeManager>("LevelsTreeManager");
    // Set after the required lookups, so a missing asset leaves the flag false, and before the
    // services are created, so an exception further down leaves it true and a later Initializer
    // does nothing.
    SetIsInitialized(true);

    if (init.CheatManager && init.IsIncludeCheatManagerInBuild) {
        if (Platform::SceneObject* cheatTemplate = init.CheatManagerTemplate.Get())
            (void)Platform::Clone(*cheatTemplate);
        else
            Platform::Log::Warning(
                "Initializer: the cheat menu is switched on but InitializeSettingsManager has no CheatManagerTemplate");
    }
    if (other.IsSetTargetFrameRate) Platform::Time::SetTargetFrameRate(other.TargetFrameRate);
    Platform::Engine::Current().Input().SetMultiTouch(other.IsMultiTouch);

    // SceneManager comes first because BootWatch looks it up on creation to subscribe to its
    // event.
    Platform::SceneObject::Create("SceneManager").AddComponent<SceneManager>();
    Platform::SceneObject::Create("BootWatch").AddComponent<BootWatch>();
    // Services whose code is not part of this program yet are skipped; each one's own creation
    // step makes it the live instance and keeps it across scene loads.
    Platform::SceneObject::Create("AudioManager").AddComponent<AudioManager>();
    Platform::SceneObject::Create("LevelsTreeController")
        .AddComponent<LevelsTreeController>()
        .Init(levels.LevelsTree());
    // Pool settings are fetched without Require, so a missing asset gives Init a null pointer
    // instead of throwing here.
    Platform::SceneObject::Create("PoolsManager")
        .AddComponent<PoolsManager>()
        .Init(Settings::GetSettingsObject<PoolSettingsManager>());
    if (init.InputController) Platform::SceneObject::Create("InputController").AddComponent<InputController>();
    if (init.MonoUpdator) Platform::SceneObject::Create("MonoUpdator").AddComponent<MonoUpdator>();
    // This class lives in the global namespace, unlike the Core services around it.
    if (init.NetworkConnection) Platform::SceneObject::Create("NetworkConnection").AddComponent<::NetworkConnection>();
    if (init.TapticManager) Platform::SceneObject::Create("TapticManager").AddComponent<TapticManager>();

    (void)StartRoutine(LoadRoutine(&init));
}

Platform::Routine Initializer::LoadRoutine(Platform::Ref<InitializeSettingsManager> init) {
    _list.clear();
    _servicesCount = 0;
    for (const Platform::Ref<ServiceInitializer>& entry : init->ServiceInitializers) {
        ServiceInitializer* loaderTemplate = entry.Get();
        if (!loaderTemplate) continue;
        ServiceInitializer& loader = Platform::Clone(*loaderTemplate);
        _list.emplace_back(&loader);
        loader.StartLoad();
        ++_servicesCount;
    }
    while (true) {
        // With no loaders this holds on the first turn and the scene is requested without waiting
        // a frame. With loaders that are ready at once, the pass below empties the list and the
        // request follows after one end of frame.
        if (_servicesCount <= 0) {
            LevelsTreeController* controller = LevelsTreeController::Instance();
            if (!controller) {
                BootFailure::Report("Initializer: no LevelsTreeController to load the first scene");
                co_return;
            }
            // After a suspension this code no longer runs inside OnCreate's try block, so
            // exceptions have to be caught here to become boot failures.
            try {
                controller->LoadNextScene(LoadSceneType::Single, true);
            } catch (const std::exception& e) {
                BootFailure::Report(e.what());
            }
            co_return;
        }
        // One pass over the remaining loaders, in list order, dropping those that are loaded.
        int index = 0;
        // The count is above zero here, so testing after the body is enough. Erasing shifts the
        // next loader into the same slot, which the decrement makes up for: with A, B, C and only
        // B loaded, B goes at index 1, C is then checked at index 1, and the pass ends at index 2
        // with a count of 2.
        do {
            if (_list[static_cast<size_t>(index)]->IsLoaded()) {
                _list.erase(_list.begin() + index);
                --_servicesCount;
                --index;
            }
            ++index;
        } while (index < _servicesCount);
        co_await Platform::EndOfFrame{};
    }
}

}  // namespace Core::Settings::Initializer
