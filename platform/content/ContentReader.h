// Internal to platform/content: turns the JSON of one content file into objects, components and
// field values through the reflected fields, collecting every problem it meets (with its JSON
// pointer) instead of stopping at the first. References to local ids are resolved at the end, so
// an entry may point at one that comes later in the file.
#pragma once

#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"
#include "platform/object/Handle.h"
#include "platform/object/Reflection.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;
class Scene;
class SceneObject;
class Transform;

class ContentReader {
public:
    using Json = nlohmann::json;

    explicit ContentReader(std::string file) : _file(std::move(file)) {}

    [[nodiscard]] const std::string& File() const { return _file; }
    void Problem(std::string pointer, std::string message);
    /// Takes over the problems of a file this one pulled in (they name their own file).
    void Absorb(const ContentError& error);
    [[nodiscard]] bool HasProblems() const { return !_problems.empty(); }
    [[nodiscard]] const std::vector<ContentProblem>& Problems() const { return _problems; }
    /// Throws a ContentError with every problem so far, when there is any.
    void ThrowIfProblems() const;

    /// Makes the object an entry describes (a plain entry or a placed template) under `parent`, or
    /// as a root of `scene`. Roots of scenes that run hooks are made under construction (no hooks
    /// until FinishConstruction). Returns null when the entry is unusable (a problem is recorded).
    SceneObject* ReadObject(const Json& entry, const std::string& pointer, Scene& scene, Transform* parent,
                            int depth = 0);
    /// Sets reflected fields of `target` (of type `type`) from a JSON object; `reserved` keys are skipped.
    void ReadFields(const Json& object, const TypeInfo& type, void* target, const std::string& pointer,
                    std::initializer_list<std::string_view> reserved);
    /// Writes one JSON value into a reflected value.
    void ReadValue(const Json& value, const TypeDesc& desc, void* target, const std::string& pointer);
    /// Points every {"ref": id} read so far at its object or component.
    void ResolveRefs();

    /// Root objects made so far, in file order.
    [[nodiscard]] const std::vector<SceneObject*>& Roots() const { return _roots; }
    [[nodiscard]] size_t ObjectsMade() const { return _objectsMade; }
    /// Local ids of the file and what they name.
    [[nodiscard]] const std::unordered_map<std::string, Handle>& Ids() const { return _ids; }

private:
    struct PendingRef {
        void* Target;
        const TypeDesc* Desc;
        std::string Id;
        std::string Pointer;
    };

    SceneObject& MakeObject(Scene& scene, Transform* parent, std::string name);
    SceneObject* ReadPlaced(const Json& entry, const std::string& pointer, Scene& scene, Transform* parent, int depth);
    void ReadProperties(const Json& entry, const std::string& pointer, SceneObject& object);
    void ReadComponent(const Json& entry, const std::string& pointer, SceneObject& object);
    void ReadChildren(const Json& entry, const std::string& pointer, Scene& scene, SceneObject& object, int depth);
    void RegisterId(const Json& entry, const std::string& pointer, Handle handle);
    void ReadRef(const Json& value, const TypeDesc& desc, void* target, const std::string& pointer);
    void CheckKeys(const Json& entry, const std::string& pointer, std::initializer_list<std::string_view> allowed,
                   std::string_view what);
    void Expect(const std::string& pointer, std::string_view expected, const Json& found);

    std::string _file;
    std::vector<ContentProblem> _problems;
    std::vector<SceneObject*> _roots;
    std::unordered_map<std::string, Handle> _ids;
    std::unordered_map<std::string, std::string> _idPlaces;
    std::vector<PendingRef> _pending;
    size_t _objectsMade = 0;
};

/// A short name of an engine object's type for messages.
[[nodiscard]] std::string TypeNameOf(const EngineObject* object);

}  // namespace Platform
