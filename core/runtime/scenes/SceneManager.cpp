/*
 * Hands load and unload requests by build index to the engine's SceneLoader and announces how each
 * load ended through OnSceneLoadingEnded. A synchronous request ends inside ChangeScene; an
 * asynchronous one is finished by the LoadSceneAsync routine. Neither writes the registry: that
 * changes only in SceneLoaded and SceneUnloaded, the loader notifications OnCreate subscribes to.
 */
#include "core/runtime/scenes/SceneManager.h"

#include "core/runtime/boot/SingleInstance.h"

#include "core/runtime/boot/OtherSettings.h"

#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <exception>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::SceneManager);

namespace Core {
namespace {

Platform::LoadSceneMode ModeOf(LoadSceneType type) {
    return type == LoadSceneType::Single ? Platform::LoadSceneMode::Single : Platform::LoadSceneMode::Additive;
}

// The engine's name for a build index; empty for an index the build does not have.
std::string SceneNameOf(int buildIndex) {
    // A failed name lookup does not end the request: the load call itself decides the outcome, and
    // the event then carries an empty name.
    try {
        return Platform::SceneLoader::Instance().SceneName(buildIndex);
    } catch (const std::exception&) {
        return {};
    }
}

// Silent unless CoreDebugLog is on; the Failed result of a load is raised either way.
void LogFailure(const char* what, int buildIndex, const std::string& error) {
    if (Settings::OtherSettings::CoreDebugLog())
        Platform::Log::Error("SceneManager: {0} of scene {1} failed: {2}", what, buildIndex, error);
}

}  // namespace

// Both registry containers use this text, so lookups must build their keys the same way: 7 gives
// "7", and "07" would find nothing.
std::string SceneKeyOf(int buildIndex) {
    return std::to_string(buildIndex);
}

SceneManager* SceneManager::Instance() {
    return SingleInstance<SceneManager>::Get();
}

void SceneManager::ResetInstanceForTests() {
    SingleInstance<SceneManager>::Reset();
}

void SceneManager::OnCreate() {
    // An instance that does not win the claim leaves before subscribing, so _subscribed stays
    // false and OnDestroy does nothing for it.
    if (!SingleInstance<SceneManager>::Claim(*this, true)) return;
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    loader.OnSceneLoaded.Subscribe(this, &SceneManager::SceneLoaded);
    loader.OnSceneUnloaded.Subscribe(this, &SceneManager::SceneUnloaded);
    _subscribed = true;
}

void SceneManager::OnDestroy() {
    // At shutdown the engine may already be gone, and its loader must not be asked for then.
    if (!_subscribed || !Platform::Engine::HasCurrent()) return;
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    loader.OnSceneLoaded.Unsubscribe(this, &SceneManager::SceneLoaded);
    loader.OnSceneUnloaded.Unsubscribe(this, &SceneManager::SceneUnloaded);
}

void SceneManager::SceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode) {
    const std::string key = SceneKeyOf(scene.BuildIndex());
    _loadedScenes.insert(key);
    // emplace does not overwrite: a second load of index 7 while "7" is registered throws, and the
    // first scene's entry stays.
    if (!_sceneKeyToScene.emplace(key, &scene).second)
        throw std::logic_error(fmt::format("SceneManager: scene {0} was loaded while already loaded", key));
}

void SceneManager::SceneUnloaded(Platform::Scene& scene) {
    const std::string key = SceneKeyOf(scene.BuildIndex());
    _loadedScenes.erase(key);
    _sceneKeyToScene.erase(key);
}

Platform::Scene& SceneManager::GetScene(const std::string& key) const {
    auto it = _sceneKeyToScene.find(key);
    // The Ref can be null although the key is present; that counts as not loaded too.
    if (it == _sceneKeyToScene.end() || !it->second)
        throw std::out_of_range(fmt::format("SceneManager: scene {0} is not loaded", key));
    return *it->second;
}

void SceneManager::ChangeScene(int buildIndex, bool isAsync, LoadSceneType loadSceneType) {
    const std::string name = SceneNameOf(buildIndex);
    if (_loadingAsyncScene) {
        // The handle is kept: every request after the first asynchronous one reports it cancelled.
        StopRoutine(*_loadingAsyncScene);
        // Raised after the old routine is stopped, so listeners hear this before any result of the
        // new request. An asynchronous request for 2 followed by a synchronous one for 3 gives
        // Canceled, then Success or Failed, both with the name of 3.
        OnSceneLoadingEnded.Raise(LoadSceneResult::Canceled, name);
    }
    if (isAsync) {
        _loadingAsyncScene = StartRoutine(LoadSceneAsync(buildIndex, loadSceneType));
        return;
    }
    try {
        (void)Platform::SceneLoader::Instance().LoadScene(buildIndex, ModeOf(loadSceneType));
    } catch (const std::exception& e) {
        LogFailure("load", buildIndex, e.what());
        OnSceneLoadingEnded.Raise(LoadSceneResult::Failed, name);
        return;
    }
    OnSceneLoadingEnded.Raise(LoadSceneResult::Success, name);
}

// The parameters are taken by value because the routine outlives the ChangeScene call that started
// it.
Platform::Routine SceneManager::LoadSceneAsync(int buildIndex, LoadSceneType loadSceneType) {
    const std::string sceneName = SceneNameOf(buildIndex);
    std::shared_ptr<Platform::SceneOperation> operation;
    try {
        operation = Platform::SceneLoader::Instance().LoadSceneAsync(buildIndex, ModeOf(loadSceneType));
    } catch (const std::exception& e) {
        LogFailure("load", buildIndex, e.what());
        OnSceneLoadingEnded.Raise(LoadSceneResult::Failed, sceneName);
        co_return;
    }
    // Progress goes out before each wait, so an operation found unfinished three times raises
    // three values, and one already done raises none.
    while (!operation->IsDone()) {
        OnSceneLoadingProcess.Raise(operation->Progress());
        co_await Platform::NextFrame{};
    }
    // A load that the engine gave up on (bad content) is reported as failed, not as a success.
    if (operation->Failed()) {
        LogFailure("load", buildIndex, operation->Error());
        OnSceneLoadingEnded.Raise(LoadSceneResult::Failed, sceneName);
        co_return;
    }
    OnSceneLoadingEnded.Raise(LoadSceneResult::Success, sceneName);
}

// The outcome is not raised as an event; only an exception from the request itself is logged.
void SceneManager::Unload(int buildIndex) {
    try {
        (void)Platform::SceneLoader::Instance().UnloadSceneAsync(buildIndex);
    } catch (const std::exception& e) {
        LogFailure("unload", buildIndex, e.what());
    }
}

}  // namespace Core
