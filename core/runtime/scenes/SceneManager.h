// SceneManager: the framework's scene service. Loads scenes by build index (synchronously or over
// frames, single or additive), unloads them, and keeps a registry of the scenes loaded now, keyed by
// the build index as decimal text ("7"). Components that wait for a scene poll IsSceneLoaded.
#pragma once

#include "core/runtime/scenes/LoadSceneType.h"

#include "platform/content/SceneOperation.h"
#include "platform/loop/Event.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Scene.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace Core {

class SceneManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live service, or null.
    [[nodiscard]] static SceneManager* Instance();
    /// Forgets the live service (tests only).
    static void ResetInstanceForTests();

    /// Raised once per frame while an asynchronous load runs, with the engine's progress 0..1.
    Platform::Event<float> OnSceneLoadingProcess;
    /// Raised when a request ends: Success, Failed, or Canceled (a later request replaced the last
    /// asynchronous one; it carries the name of the newly requested scene).
    Platform::Event<LoadSceneResult, const std::string&> OnSceneLoadingEnded;

    /// Requests a load of the build index. Errors are logged (with IsCoreDebugLog) and reported as Failed.
    void ChangeScene(int buildIndex, bool isAsync, LoadSceneType loadSceneType);
    /// Requests an unload; the registry changes when the engine reports the scene unloaded.
    void Unload(int buildIndex);
    /// Whether the scene of the key is loaded now.
    [[nodiscard]] bool IsSceneLoaded(const std::string& key) const { return _loadedScenes.contains(key); }
    /// The loaded scene of a key; throws std::out_of_range naming the key when it is not loaded.
    [[nodiscard]] Platform::Scene& GetScene(const std::string& key) const;

    /// Handler of the engine's scene-loaded notification.
    void SceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode);
    /// Handler of the engine's scene-unloaded notification.
    void SceneUnloaded(Platform::Scene& scene);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Routine LoadSceneAsync(int buildIndex, LoadSceneType loadSceneType);

    std::set<std::string> _loadedScenes;
    std::map<std::string, Platform::Ref<Platform::Scene>> _sceneKeyToScene;
    std::optional<Platform::RoutineHandle> _loadingAsyncScene;
    bool _subscribed = false;
};

/// The registry key of a build index: its decimal text.
[[nodiscard]] std::string SceneKeyOf(int buildIndex);

}  // namespace Core
