/*
 * Implements a node's layer and active state, component attachment and moves within the hierarchy.
 * Changes are made on the node first, then the engine is asked to refresh what follows from them
 * and to run hooks. Scene membership is held by roots, so questions about the scene climb the
 * parent chain first.
 */
#include "platform/object/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"

#include <cassert>
#include <stdexcept>

namespace Platform {

SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

SceneObject::~SceneObject() = default;

namespace {
uint64_t g_layerChanges = 0;
uint64_t g_componentAttaches = 0;
}  // namespace

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} of '{}' is not 0..31", layer, Path()));
    // Setting the same layer again leaves the count alone, so systems watching it don't reread for
    // nothing.
    if (layer == _layer) return;
    _layer = layer;
    ++g_layerChanges;
}

uint64_t SceneObject::LayerChangeCount() {
    return g_layerChanges;
}

uint64_t SceneObject::ComponentAttachCount() {
    return g_componentAttaches;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (IsAlive()) Engine::Current().RefreshActive(*this);
}

Scene* SceneObject::GetScene() const {
    const Transform* t = &_transform;
    while (t->Parent()) t = t->Parent();
    return t->GetObject()._scene;
}

bool SceneObject::IsDormant() const {
    Scene* s = GetScene();
    return s && s->Kind() == SceneKind::Templates;
}

void SceneObject::KeepAcrossSceneLoads() {
    Engine& engine = Engine::Current();
    SceneObject& root = _transform.Root().GetObject();
    engine.MoveToScene(root, engine.PersistentScene());
}

std::string SceneObject::Path() const {
    std::string path = _name;
    // Each ancestor is put in front: for C under B under A, the path grows from "C" to "B/C" to
    // "A/B/C".
    for (const Transform* t = _transform.Parent(); t; t = t->Parent()) path = t->GetObject()._name + "/" + path;
    return path;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (type.Category() != TypeCategory::Component || !type.IsCreatable())
        throw std::invalid_argument(fmt::format("'{}' is not a component type that can be attached", type.Name()));
    std::unique_ptr<EngineObject> made = type.Create();
    auto* component = dynamic_cast<Component*>(made.get());
    assert(component && "component type factory made something else");
    // Gives up the first owner, so that the pointer handed to Attach has exactly one.
    made.release();
    return Attach(std::unique_ptr<Component>(component), type);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    // Stays valid after the move below and when OnCreate adds further components, because the
    // vector holds pointers, not the components themselves.
    Component& c = *component;
    // Set before any hook runs, since a component's own GetComponent goes through its object.
    c._object = this;
    c._type = &type;
    _components.push_back(std::move(component));
    ++g_componentAttaches;
    bool constructing = false;
    // An ancestor under construction holds the hooks back too; the component is then only stored,
    // with OnCreate not called here.
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (t->GetObject()._constructing) constructing = true;
    if (!constructing && !IsDormant() && IsAlive()) {
        Engine& engine = Engine::Current();
        c._created = true;
        engine.NoteCreated(c);
        engine.CallHook(c, &Component::OnCreate, "OnCreate");
        engine.RefreshComponent(c);
    }
    return c;
}

void SceneObject::ChangeParent(Transform* parent, bool keepWorld) {
    Engine& engine = Engine::Current();
    if (parent == _transform._parent || !IsAlive()) return;
    if (parent && !parent->GetObject().IsAlive()) {
        Log::Error("SetParent: '{}' cannot move under destroyed '{}'", Path(), parent->GetObject().Path());
        return;
    }
    // A cycle would make climbs along Parent(), such as GetScene, run forever.
    if (parent && parent->IsChildOf(_transform)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", Path(),
                   parent->GetObject().Path());
        return;
    }
    // The world pose and scene are read while the old links stand, since a child gets both through
    // its ancestors.
    Vec3 worldPos = _transform.Position();
    Quat worldRot = _transform.Rotation();
    Vec3 worldScale = _transform.LossyScale();
    Scene* previousScene = GetScene();

    if (_transform._parent)
        _transform.RemoveFromParentList();
    else
        engine.RemoveRoot(*this);

    if (parent) {
        _transform.AttachTo(parent, -1);
        _scene = nullptr;
    } else {
        // An object that becomes a root stays in the scene it was in; the active scene is used
        // only if it had none.
        engine.AddRoot(*this, previousScene ? *previousScene : engine.ActiveScene());
    }

    // Without keepWorld the local values stay as they are and now apply relative to the new
    // parent.
    if (keepWorld) {
        if (parent) {
            _transform._localPosition = Platform::TransformPoint(parent->WorldToLocal(), worldPos);
            _transform._localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            Vec3 ps = parent->LossyScale();
            // Keeps the world scale where the parent's is almost zero, avoiding infinite results:
            // 3 under 2 gives 1.5, 3 under 0 stays 3.
            auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
            _transform._localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                      safeDiv(worldScale.z, ps.z)};
        } else {
            _transform._localPosition = worldPos;
            _transform._localRotation = worldRot;
            _transform._localScale = worldScale;
        }
    }
    _transform.MarkChanged();
    // Activity in the hierarchy depends on ancestors, so a new parent can change it.
    if (IsAlive()) engine.RefreshActive(*this);
}

std::vector<Transform*>& SceneObject::SiblingList() {
    // Stands in when there is no scene, so that a reference can still be returned; all such
    // objects share it.
    static std::vector<Transform*> none;
    Scene* s = GetScene();
    return s ? s->_roots : none;
}

}  // namespace Platform
