// SceneLoader: loads the scenes of the build (content/build.json) by build index. A synchronous
// load's contents arrive at the start of the next frame; an asynchronous one reads and parses the
// file off the main thread and makes the objects on it, a share per frame. Single mode removes
// every loaded regular scene (objects kept across scene loads live in the persistent scene and
// stay); additive mode adds to them. All the work happens at frame step 2.
#pragma once

#include "platform/content/BuildList.h"
#include "platform/content/SceneOperation.h"
#include "platform/loop/EngineService.h"
#include "platform/loop/Event.h"

#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;

/// A request for a scene the build does not have, or an unload of a scene that is not loaded.
class SceneRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoader final : public EngineService {
public:
    /// The loader of the live engine (added on first use).
    [[nodiscard]] static SceneLoader& Instance();

    /// After a scene's objects are made and alive (OnCreate and OnEnable have run).
    Event<Scene&, LoadSceneMode> OnSceneLoaded;
    /// After a scene is unloaded: its objects read as destroyed; their teardown runs at the end of the frame.
    Event<Scene&> OnSceneUnloaded;

    /// The number of scenes in the build.
    [[nodiscard]] int SceneCount();
    /// The name of the scene at a build index; throws SceneRequestError when the index is not in the build.
    [[nodiscard]] const std::string& SceneName(int buildIndex);
    /// The build index of a scene name, or -1.
    [[nodiscard]] int BuildIndexOf(std::string_view sceneName);

    /// Requests a load whose contents arrive at the start of the next frame. The file is read now:
    /// throws SceneRequestError for an index not in the build and ContentError for a missing or
    /// unparsable file; other content faults fail the operation when it runs (logged).
    std::shared_ptr<SceneOperation> LoadScene(int buildIndex, LoadSceneMode mode);
    /// Requests a load spread over frames (progress rises 0..1, then done). Throws SceneRequestError
    /// for an index not in the build; content faults fail the operation (logged).
    std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    /// Starts reading and parsing a scene file of the build off the main thread, for a load asked
    /// for later: LoadScene and LoadSceneAsync of that index take the parsed file (waiting for the
    /// parse if it still runs) instead of reading it again. One prefetch is kept, the newest; an
    /// index not in the build is ignored. A file that does not parse fails the load as it would have.
    void Prefetch(int buildIndex);
    /// The build index being prefetched, or -1.
    [[nodiscard]] int PrefetchedIndex() const { return _prefetchIndex; }
    /// Waits until the prefetch's parse, if one runs, is done (for measurements of the main
    /// thread's frames that must not count the parse's work).
    void WaitForPrefetch() const;
    /// Requests that a loaded scene go at the next frame step 2 (newest loaded first when the build
    /// index is loaded twice). Throws SceneRequestError when no scene of that index is loaded.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);

    /// A loaded scene by build index or name (the newest when loaded twice), or null.
    [[nodiscard]] Scene* FindScene(int buildIndex) const;
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    /// Regular scenes whose objects exist, in load order.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    /// New objects go into the active scene.
    void SetActiveScene(Scene& scene);
    [[nodiscard]] Scene& ActiveScene() const;

    /// How many objects an asynchronous load makes per frame (at least one root entry each frame).
    void SetObjectsPerFrame(size_t count) { _objectsPerFrame = count; }
    [[nodiscard]] size_t ObjectsPerFrame() const { return _objectsPerFrame; }
    /// Whether the first frame of an asynchronous load waits for a parse that is still running (the
    /// default, so that headless runs replay frame for frame) or lets frames pass until it is ready
    /// (smoother with a window, where frame pacing gives the parse time to finish).
    void SetWaitForParse(bool wait) { _waitForParse = wait; }
    [[nodiscard]] bool WaitsForParse() const { return _waitForParse; }
    /// Reads build.json again (after the content folder changed).
    void ReloadBuild();
    [[nodiscard]] const BuildList& Build();
    /// Operations requested and not yet done.
    [[nodiscard]] size_t PendingCount() const { return _pending.size(); }

    void AdvanceSceneWork() override;
    /// Drops unfinished loads while their objects still exist (before the engine tears everything down).
    void Shutdown() override;

private:
    const BuildList::Entry& EntryOf(int buildIndex);
    void Advance(SceneOperation& op);
    void AdvanceLoad(SceneOperation& op);
    void AdvanceUnload(SceneOperation& op);
    void CompleteLoad(SceneOperation& op);
    void Fail(SceneOperation& op, const std::string& error);
    // The prefetched parse of the entry when there is one for it (taken, so it is used once).
    std::optional<std::future<ContentDocument>> TakePrefetch(int buildIndex, const BuildList::Entry& entry);

    std::optional<BuildList> _build;
    std::vector<std::shared_ptr<SceneOperation>> _pending;
    int _prefetchIndex = -1;
    std::string _prefetchPath;
    std::future<ContentDocument> _prefetch;
    size_t _objectsPerFrame = 256;
    bool _waitForParse = true;
};

}  // namespace Platform
