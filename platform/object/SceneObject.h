// SceneObject: a named node of the scene with a Transform and components. The engine owns it;
// code holds Ref<SceneObject>. Create with SceneObject::Create, remove with Destroy.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/EngineObject.h"
#include "platform/object/Transform.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

class Scene;

namespace Detail {

// Component lookups by type run many times a frame, and a failed dynamic_cast compares type names
// along the whole hierarchy. Each target type T keeps, per component type (TypeInfo::Slot), the
// answer of one dynamic_cast: not a T, or where the T part lies. Main thread only, like the lookups.
template <class T>
struct ComponentCastTable {
    static constexpr int32_t Unknown = INT32_MIN;
    static constexpr int32_t NotAT = INT32_MIN + 1;
    static inline std::vector<int32_t> Offsets;
};

/// `c` as a T (or derived), or null: dynamic_cast's answer, looked up after the first time.
template <class T>
[[nodiscard]] T* ComponentCast(Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return &c;
    } else {
        using Table = ComponentCastTable<T>;
        const size_t slot = c.Type().Slot();
        if (slot >= Table::Offsets.size()) Table::Offsets.resize(slot + 1, Table::Unknown);
        int32_t& offset = Table::Offsets[slot];
        if (offset == Table::Unknown) {
            T* t = dynamic_cast<T*>(&c);
            offset = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c)) : Table::NotAT;
            return t;
        }
        return offset == Table::NotAT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
    }
}

}  // namespace Detail

class SceneObject final : public EngineObject {
public:
    static constexpr TypeCategory ReflectCategory = TypeCategory::SceneObject;

    /// Makes an empty active object in the active scene, or under `parent` when given.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    ~SceneObject() override;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer index 0..31 (see Layers).
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Grows whenever any object's layer changes, so that a system keeping layers (physics) reads
    /// them again only after a change.
    [[nodiscard]] static uint64_t LayerChangeCount();
    /// Grows whenever a component is attached to any object, so that what a system worked out
    /// about objects' components (who hears triggers) is kept until then.
    [[nodiscard]] static uint64_t ComponentAttachCount();

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Sets the object's own active flag; components below follow with OnEnable/OnDisable.
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    /// The scene the object's root belongs to.
    [[nodiscard]] Scene* GetScene() const;
    /// Moves the object's root into the engine's scene of objects that survive scene loads.
    void KeepAcrossSceneLoads();
    /// "Root/Child/Object".
    [[nodiscard]] std::string Path() const;

    /// Attaches a new component; its OnCreate (and OnEnable when active) run inside this call.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeRegistry::Of<T>()));
    }
    /// Attaches a component of a reflected, creatable component type.
    Component& AddComponent(const TypeInfo& type);

    /// The first live component of type T (or derived), or null.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components)
            if (c->IsAlive())
                if (T* t = Detail::ComponentCast<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    /// Calls `visit(T&)` for each live component of type T (or derived) on this object, in order,
    /// without building a list. `visit` must not add or remove components of this object.
    template <class T, class F>
    void ForEachComponent(F&& visit) const {
        for (const auto& c : _components)
            if (c->IsAlive())
                if (T* t = Detail::ComponentCast<T>(*c)) visit(*t);
    }
    /// Searches this object, then its children depth first; inactive objects only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !_activeInHierarchy && !IsDormant())) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Calls `visit(T&)` for each component GetComponentsInChildren would list, in the same order,
    /// without building the list. `visit` must not change the hierarchy or add or remove components.
    template <class T, class F>
    void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !_activeInHierarchy && !IsDormant())) return;
        ForEachComponent<T>(visit);
        for (Transform* child : _transform.Children())
            child->GetObject().ForEachComponentInChildren<T>(visit, includeInactive);
    }
    /// Searches this object, then its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->GetObject().GetComponent<T>()) return c;
        return nullptr;
    }
    [[nodiscard]] size_t ComponentCount() const { return _components.size(); }
    [[nodiscard]] Component& ComponentAt(size_t index) const { return *_components.at(index); }

    /// True for template objects (content that is cloned, never run).
    [[nodiscard]] bool IsDormant() const;

private:
    friend class Engine;
    friend class Transform;
    SceneObject(std::string name, Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!IsAlive() || (!includeInactive && !_activeInHierarchy && !IsDormant())) return;
        for (const auto& c : _components)
            if (c->IsAlive())
                if (T* t = Detail::ComponentCast<T>(*c)) out.push_back(t);
        for (Transform* child : _transform.Children()) child->GetObject().CollectInChildren<T>(out, includeInactive);
    }

    void ChangeParent(Transform* parent, bool keepWorld);
    std::vector<Transform*>& SiblingList();
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false;
    Scene* _scene = nullptr;  // set on roots only; children read their root's
    size_t _ownerSlot = 0;    // position in the engine's object list
    size_t _destroyQueueSlot = SIZE_MAX;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

/// Destroys the object (with its children) or the component through the live engine: Refs read
/// null at once; teardown happens at the end of the frame.
void Destroy(SceneObject& object);
void Destroy(Component& component);
/// How a copy is made.
struct CloneOptions {
    /// False makes the copy's root inactive whatever the original's flag: the copy is made at rest
    /// (OnCreate runs, OnEnable waits until it is activated).
    bool Active = true;
};

/// Deep copy of a hierarchy through the live engine (see Engine::Clone).
SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr, CloneOptions options = {});

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace Platform
