// Scene: a set of root objects loaded together (by build index), or one of the engine's own
// scenes: the scene of objects that survive scene loads, and the store of template objects.
#pragma once

#include "platform/object/EngineObject.h"
#include "platform/object/Reflection.h"

#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Transform;

enum class SceneKind { Regular, Persistent, Templates };

class Scene final : public EngineObject {
public:
    static constexpr TypeCategory ReflectCategory = TypeCategory::Other;

    Scene(std::string name, int buildIndex, SceneKind kind);

    [[nodiscard]] const std::string& Name() const { return _name; }
    /// The index in content/build.json, or -1 for scenes made at run time.
    [[nodiscard]] int BuildIndex() const { return _buildIndex; }
    [[nodiscard]] const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    [[nodiscard]] SceneKind Kind() const { return _kind; }
    /// True once its objects have been created (and until it is unloaded).
    [[nodiscard]] bool IsLoaded() const { return _loaded; }
    void SetLoaded(bool loaded) { _loaded = loaded; }
    /// The root objects in order (live ones, and destroyed ones until the end of the frame).
    [[nodiscard]] const std::vector<Transform*>& Roots() const { return _roots; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class Transform;
    std::string _name;
    std::string _path;
    int _buildIndex;
    SceneKind _kind;
    bool _loaded = true;
    std::vector<Transform*> _roots;
};

}  // namespace Platform
