// SceneBuilder: makes the objects of a parsed scene file in a scene, a few root entries at a time
// so that an asynchronous load can spread the work over frames. Objects stay under construction
// (no hooks) until Finish, which resolves references and runs every OnCreate, then OnEnable.
#pragma once

#include "platform/content/ContentDocument.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform {

class ContentReader;
class Scene;

class SceneBuilder {
public:
    /// Prepares to fill `scene` from a scene file. When `expectedName` is given, a "name" in the file
    /// must match it. Problems of the file's top level are kept and reported by Finish.
    SceneBuilder(Scene& scene, ContentDocument document, std::optional<std::string> expectedName = std::nullopt);
    /// Destroys what was made when the build did not finish.
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Makes root entries until at least `objectBudget` objects were made in this call, or all are
    /// made. Returns true when every entry has been made.
    bool Step(size_t objectBudget);
    /// Makes whatever is left and resolves references. Throws ContentError with every problem of the
    /// file, after destroying what was made.
    void Resolve();
    /// Brings the made objects to life: every OnCreate, then OnEnable. Call after Resolve.
    void Activate();
    /// Resolve, then Activate.
    void Finish() {
        Resolve();
        Activate();
    }

    /// The share of root entries made, 0..1.
    [[nodiscard]] float Progress() const;
    [[nodiscard]] size_t ObjectsMade() const;
    [[nodiscard]] bool IsFinished() const { return _finished; }

private:
    Scene* _scene;
    ContentDocument _document;
    std::unique_ptr<ContentReader> _reader;
    size_t _next = 0;
    size_t _total = 0;
    bool _resolved = false;
    bool _finished = false;
};

}  // namespace Platform
