/*
 * Queues scene loads and unloads as operations and moves each one forward once per frame in
 * AdvanceSceneWork. A load goes from a parsed document to a SceneBuilder and then to activation in
 * CompleteLoad; a synchronous one does all that in one step, an asynchronous one over several
 * frames. A prefetched parse can stand in for the reading in both. An exception while advancing
 * ends that operation through Fail and leaves the others running.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentRoot.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WorkerDelay.h"

#include <fmt/format.h>

#include <chrono>

namespace Platform {
namespace {

// Reading and parsing a scene file touch no engine state, so they run on a thread of their own.
std::future<ContentDocument> ParseOffThread(const BuildList::Entry& entry) {
    // Resolve runs here on the calling thread, and file and path are captured by value, so the
    // worker depends on neither the content root setting nor the build list. std::launch::async
    // matters: a deferred task would never report ready to the zero-length wait in AdvanceLoad.
    return std::async(std::launch::async, [file = ContentRoot::Resolve(entry.Path), path = entry.Path] {
        WorkerDelay::Wait();
        return ContentDocument::ReadFile(file, path);
    });
}

}  // namespace

SceneLoader& SceneLoader::Instance() {
    return Engine::Current().GetOrAddService<SceneLoader>();
}

// Read on first use. References into the list, such as those from EntryOf and SceneName, end with
// ReloadBuild.
const BuildList& SceneLoader::Build() {
    if (!_build) _build = BuildList::Read();
    return *_build;
}

// Dropping a future from std::async waits for its task, so this blocks while a prefetch is still
// parsing.
void SceneLoader::ReloadBuild() {
    _build.reset();
    // The build may name other files now.
    _prefetch = {};
    _prefetchIndex = -1;
}

void SceneLoader::Prefetch(int buildIndex) {
    const BuildList::Entry* entry = Build().Find(buildIndex);
    // Asking again for the same file keeps the parse already started. Another index replaces it,
    // and the assignment below waits for the old parse to end.
    if (!entry || (_prefetchIndex == buildIndex && _prefetchPath == entry->Path)) return;
    _prefetchIndex = buildIndex;
    _prefetchPath = entry->Path;
    _prefetch = ParseOffThread(*entry);
}

void SceneLoader::WaitForPrefetch() const {
    if (_prefetch.valid()) _prefetch.wait();
}

std::optional<std::future<ContentDocument>> SceneLoader::TakePrefetch(int buildIndex, const BuildList::Entry& entry) {
    if (buildIndex != _prefetchIndex || entry.Path != _prefetchPath || !_prefetch.valid()) return std::nullopt;
    _prefetchIndex = -1;
    return std::move(_prefetch);
}

int SceneLoader::SceneCount() {
    return Build().Count();
}

const BuildList::Entry& SceneLoader::EntryOf(int buildIndex) {
    const BuildList& build = Build();
    const BuildList::Entry* entry = build.Find(buildIndex);
    if (!entry)
        throw SceneRequestError(fmt::format("no scene with build index {} in the build ({} scenes in build.json)",
                                            buildIndex, build.Count()));
    return *entry;
}

const std::string& SceneLoader::SceneName(int buildIndex) {
    return EntryOf(buildIndex).Name;
}

int SceneLoader::BuildIndexOf(std::string_view sceneName) {
    return Build().IndexOf(sceneName);
}

std::shared_ptr<SceneOperation> SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
    const BuildList::Entry& entry = EntryOf(buildIndex);
    auto op = std::make_shared<SceneOperation>(SceneOperation::Kind::Load, buildIndex, entry.Name, mode, false);
    // get waits for a running parse and rethrows its error, so a bad file throws out of this
    // request before anything is queued, just as the direct read does.
    if (std::optional<std::future<ContentDocument>> parsed = TakePrefetch(buildIndex, entry))
        op->_document = parsed->get();
    else
        op->_document = ContentDocument::Read(entry.Path);
    _pending.push_back(op);
    return op;
}

// A parse error stays in the future until AdvanceLoad takes it, so it fails the operation and does
// not throw here.
std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const BuildList::Entry& entry = EntryOf(buildIndex);
    auto op = std::make_shared<SceneOperation>(SceneOperation::Kind::Load, buildIndex, entry.Name, mode, true);
    // Reading and parsing touch no engine state; the objects are made on the main thread later.
    if (std::optional<std::future<ContentDocument>> parsed = TakePrefetch(buildIndex, entry))
        op->_parsing = std::move(*parsed);
    else
        op->_parsing = ParseOffThread(entry);
    _pending.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(int buildIndex) {
    Scene* scene = FindScene(buildIndex);
    if (!scene)
        throw SceneRequestError(fmt::format("cannot unload build index {}: no scene of it is loaded", buildIndex));
    auto op = std::make_shared<SceneOperation>(SceneOperation::Kind::Unload, buildIndex, scene->Name(),
                                               LoadSceneMode::Additive, true);
    // The scene is chosen now, so one of the same index that loads before the next step is not
    // taken in its place.
    op->_scene = Ref<Scene>(scene);
    _pending.push_back(op);
    return op;
}

std::vector<Scene*> SceneLoader::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : Engine::Current().Scenes())
        if (s->Kind() == SceneKind::Regular && s->IsAlive() && s->IsLoaded()) out.push_back(s.get());
    return out;
}

Scene* SceneLoader::FindScene(int buildIndex) const {
    // There is no early exit: scenes come in load order, so the last match is the newest.
    Scene* found = nullptr;
    for (Scene* s : LoadedScenes())
        if (s->BuildIndex() == buildIndex) found = s;
    return found;
}

Scene* SceneLoader::FindScene(std::string_view name) const {
    Scene* found = nullptr;
    for (Scene* s : LoadedScenes())
        if (s->Name() == name) found = s;
    return found;
}

void SceneLoader::SetActiveScene(Scene& scene) {
    Engine::Current().SetActiveScene(scene);
}

Scene& SceneLoader::ActiveScene() const {
    return Engine::Current().ActiveScene();
}

void SceneLoader::AdvanceSceneWork() {
    if (_pending.empty()) return;
    // Operations requested by this frame's callbacks start next frame.
    std::vector<std::shared_ptr<SceneOperation>> ops = _pending;
    for (const auto& op : ops) {
        if (op->_done) continue;
        try {
            Advance(*op);
        } catch (const std::exception& e) {
            Fail(*op, e.what());
        }
    }
    std::erase_if(_pending, [](const auto& op) { return op->_done; });
}

void SceneLoader::Advance(SceneOperation& op) {
    if (op._kind == SceneOperation::Kind::Unload)
        AdvanceUnload(op);
    else
        AdvanceLoad(op);
}

// One call is one frame's share. With 600 root entries of one object each and 256 objects per
// frame, calls make 256, 256 and 88, progress reaches 0.9, and a fourth call activates. The first
// call also takes the document and creates the scene.
void SceneLoader::AdvanceLoad(SceneOperation& op) {
    Engine& engine = Engine::Current();
    if (!op._builder) {
        // Parsing ran on a worker since the request. Waiting for it here keeps the frames a load
        // spreads over independent of the machine, so headless runs replay exactly.
        if (op._async) {
            if (!_waitForParse && op._parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            op._document = op._parsing.get();
        }
        const BuildList::Entry& entry = EntryOf(op._buildIndex);
        Scene& scene = engine.CreateScene(entry.Name, op._buildIndex);
        scene.SetPath(entry.Path);
        // Hides the half-built scene from LoadedScenes and FindScene, and so from a Single load
        // that completes in the meantime.
        scene.SetLoaded(false);
        op._scene = Ref<Scene>(&scene);
        op._builder = std::make_unique<SceneBuilder>(scene, std::move(op._document), entry.Name);
        if (!op._async) {
            op._builder->Resolve();
            CompleteLoad(op);
            return;
        }
    } else if (op._allMade) {
        op._builder->Resolve();
        CompleteLoad(op);
        return;
    }
    op._allMade = op._builder->Step(_objectsPerFrame);
    // The last share is the activation, which comes in a later frame than the last objects.
    op._progress = 0.05f + 0.85f * op._builder->Progress();
}

void SceneLoader::CompleteLoad(SceneOperation& op) {
    Engine& engine = Engine::Current();
    Scene* scene = op._scene.Get();
    if (!scene) throw std::runtime_error("the scene was removed while it loaded");
    if (op._mode == LoadSceneMode::Single) {
        std::vector<Scene*> leaving;
        for (Scene* s : LoadedScenes())
            if (s != scene) leaving.push_back(s);
        // The new scene becomes active first, so the engine never falls back to a scene that is going.
        scene->SetLoaded(true);
        engine.SetActiveScene(*scene);
        // The flag was up only for SetActiveScene. It goes down again so that the scene is not
        // listed as loaded while unload handlers and creation hooks run.
        scene->SetLoaded(false);
        // All leaving scenes are removed before the first handler is called. The handlers get the
        // scene itself, so RemoveScene must not free it at once.
        for (Scene* s : leaving) engine.RemoveScene(*s);
        for (Scene* s : leaving) OnSceneUnloaded.Raise(*s);
    }
    op._builder->Activate();
    op._builder.reset();
    scene->SetLoaded(true);
    op._progress = 1.f;
    // Set before OnSceneLoaded so that its handlers find the operation complete.
    op._done = true;
    Log::Info("scene loaded: {} {} ({})", op._buildIndex, scene->Name(),
              op._mode == LoadSceneMode::Single ? "Single" : "Additive");
    OnSceneLoaded.Raise(*scene, op._mode);
}

void SceneLoader::AdvanceUnload(SceneOperation& op) {
    Scene* scene = op._scene.Get();
    // An unload finishes in this one step either way; a scene that is already gone sets an error
    // without going through Fail.
    op._done = true;
    op._progress = 1.f;
    if (!scene || !scene->IsLoaded()) {
        op._error = fmt::format("scene {} was already unloaded", op._buildIndex);
        return;
    }
    Engine::Current().RemoveScene(*scene);
    OnSceneUnloaded.Raise(*scene);
}

void SceneLoader::Fail(SceneOperation& op, const std::string& error) {
    // The unfinished objects go first, while their scene still exists. A failed unload does not
    // remove its scene here.
    op._builder.reset();
    if (Scene* scene = op._scene.Get(); scene && op._kind == SceneOperation::Kind::Load)
        Engine::Current().RemoveScene(*scene);
    op._error = error.empty() ? "unknown error" : error;
    op._done = true;
    Log::Error("SceneLoader: {} of scene {} '{}' failed:\n{}",
               op._kind == SceneOperation::Kind::Load ? "load" : "unload", op._buildIndex, op._sceneName, op._error);
}

void SceneLoader::Shutdown() {
    // A builder removes the objects it made when it goes; that must happen before the engine frees
    // every object, even when someone still holds the operation.
    for (auto& op : _pending) op->_builder.reset();
    _pending.clear();
    // Waits for a prefetch that is still parsing.
    _prefetch = {};
    _prefetchIndex = -1;
}

}  // namespace Platform
