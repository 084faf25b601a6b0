// SceneOperation: a requested scene load or unload, observed by polling once per frame: a progress
// value from 0 to 1 and a done flag. A failed operation is done, with its error text.
#pragma once

#include "platform/content/ContentDocument.h"
#include "platform/content/SceneBuilder.h"
#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"
#include "platform/object/Scene.h"

#include <future>
#include <memory>
#include <string>

namespace Platform {

PLATFORM_ENUM(LoadSceneMode, Single, Additive)

class SceneOperation {
public:
    enum class Kind { Load, Unload };

    SceneOperation(Kind kind, int buildIndex, std::string sceneName, LoadSceneMode mode, bool async);

    /// 0 when requested, 1 when done; asynchronous loads rise in between as objects are made.
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] bool IsDone() const { return _done; }
    /// True when the operation ended without doing its work (see Error).
    [[nodiscard]] bool Failed() const { return !_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return _error; }
    /// The scene loaded or unloaded (null before a load has made it, and after the scene is gone).
    [[nodiscard]] Scene* GetScene() const { return _scene.Get(); }
    [[nodiscard]] int BuildIndex() const { return _buildIndex; }
    [[nodiscard]] const std::string& SceneName() const { return _sceneName; }
    [[nodiscard]] LoadSceneMode Mode() const { return _mode; }
    [[nodiscard]] bool IsAsync() const { return _async; }
    [[nodiscard]] Kind GetKind() const { return _kind; }

private:
    friend class SceneLoader;

    Kind _kind;
    int _buildIndex;
    std::string _sceneName;
    LoadSceneMode _mode;
    bool _async;
    float _progress = 0.f;
    bool _done = false;
    std::string _error;
    Ref<Scene> _scene;
    ContentDocument _document;
    std::future<ContentDocument> _parsing;
    std::unique_ptr<SceneBuilder> _builder;
    bool _allMade = false;
};

}  // namespace Platform
