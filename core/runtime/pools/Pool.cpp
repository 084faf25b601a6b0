#include "core/runtime/pools/Pool.h"

#include "core/runtime/pools/ParticlePoolableElement.h"
#include "core/runtime/pools/PoolableElement.h"

#include "platform/loop/Engine.h"
#include "platform/object/Transform.h"

#include "platform/log/Log.h"

PLATFORM_REGISTER_TYPE(Core::Pool);

namespace Core {

Pool& Pool::Create(const Platform::SceneObject& pooledTemplate, int initElementsCount, std::string poolName,
                   Platform::Transform* parent, PoolType poolContainerType) {
    Platform::SceneObject& object = Platform::SceneObject::Create(std::move(poolName), parent);
    Pool& pool = object.AddComponent<Pool>();
    pool._pooledTemplate = const_cast<Platform::SceneObject*>(&pooledTemplate);
    pool._initElementsCount = initElementsCount;
    pool._poolContainerType = poolContainerType;
    return pool;
}

void Pool::OnStart() {
    InitItems();
}

void Pool::InitItems() {
    for (int i = 0; i < _initElementsCount; ++i) (void)GetInstance(false);
}

Platform::SceneObject& Pool::GetInstance(bool isActive) {
    Platform::SceneObject* pooledTemplate = _pooledTemplate.Get();
    if (!pooledTemplate) throw std::runtime_error(fmt::format("Pool {0}: the pooled template is missing", Name()));
    Platform::SceneObject& clone = Platform::Clone(*pooledTemplate, &GetTransform());
    PoolableElement& element = _poolContainerType == PoolType::Default
                                   ? clone.AddComponent<PoolableElement>()
                                   : static_cast<PoolableElement&>(clone.AddComponent<ParticlePoolableElement>());
    element.SetPool(this);
    _goToPoolableElement[clone.GetHandle()] = &element;
    clone.SetName(fmt::format("Pooled_{0}_{1}", pooledTemplate->Name(), _madeCount));
    ++_madeCount;
    _allItems.Add(clone.GetHandle());
    (isActive ? _activeItems : _disabledItems).Add(clone.GetHandle());
    if (clone.ActiveSelf() != isActive) clone.SetActive(isActive);
    return clone;
}

Platform::SceneObject& Pool::TakeInstance() {
    // Clones destroyed by someone else are dropped on the way, so a stale one is never handed out.
    while (!_disabledItems.Empty()) {
        Platform::Ref<Platform::SceneObject> first = _disabledItems.Items().front();
        const Platform::Handle handle = first.GetHandle();
        _disabledItems.Remove(handle);
        Platform::SceneObject* instance = first.Get();
        if (!instance) {
            _allItems.Remove(handle);
            _goToPoolableElement.erase(handle);
            continue;
        }
        _activeItems.Add(handle);
        instance->SetActive(true);
        return *instance;
    }
    return GetInstance(true);
}

void Pool::Return(Platform::SceneObject& go) {
    if (!_activeItems.Remove(go.GetHandle())) return;
    _disabledItems.Add(go.GetHandle());
    go.SetActive(false);
    go.GetTransform().SetParent(&GetTransform(), true);
    if (PoolableElement* element = ElementOf(go)) element->OnReturned.Raise();
}

void Pool::ReturnAll() {
    const std::vector<Platform::Ref<Platform::SceneObject>> snapshot = _activeItems.Items();
    for (const Platform::Ref<Platform::SceneObject>& item : snapshot)
        if (Platform::SceneObject* go = item.Get()) Return(*go);
}

PoolableElement* Pool::ElementOf(const Platform::SceneObject& go) const {
    auto it = _goToPoolableElement.find(go.GetHandle());
    return it == _goToPoolableElement.end() ? nullptr : it->second.Get();
}

}  // namespace Core
