/*
 * Makes clones of a template and moves them between a resting set and a handed-out set; a third
 * set and a map to the returning components cover both. Get runs TakeInstance, the caller's
 * callback and then Activate, with PutBack as the way out when the callback throws. Membership in
 * the handed-out set decides whether a return counts, so returning a clone twice in a row does
 * nothing the second time.
 */
#include "core/runtime/pools/Pool.h"

#include "core/runtime/pools/ParticlePoolableElement.h"
#include "core/runtime/pools/PoolableElement.h"

#include "platform/loop/Engine.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tweens.h"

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

// Each call adds that many more clones to the pool; a count of zero or less adds none.
void Pool::InitItems() {
    for (int i = 0; i < _initElementsCount; ++i) (void)GetInstance(false);
}

// An active clone made here counts as handed out and has to come back through Return; an inactive
// one joins the resting set and can be taken by Get.
Platform::SceneObject& Pool::GetInstance(bool isActive) {
    Platform::SceneObject& clone = MakeClone(isActive);
    if (isActive) clone.SetActive(true);
    return clone;
}

Platform::SceneObject& Pool::MakeClone(bool handedOut) {
    Platform::SceneObject* pooledTemplate = _pooledTemplate.Get();
    if (!pooledTemplate) throw std::runtime_error(fmt::format("Pool {0}: the pooled template is missing", Name()));
    // Made at rest: no OnEnable, no physics body until the clone is handed out.
    Platform::SceneObject& clone = Platform::Clone(*pooledTemplate, &GetTransform(), {.Active = false});
    PoolableElement& element = _poolContainerType == PoolType::Default
                                   ? clone.AddComponent<PoolableElement>()
                                   : static_cast<PoolableElement&>(clone.AddComponent<ParticlePoolableElement>());
    element.SetPool(this);
    _goToPoolableElement[clone.GetHandle()] = &element;
    // The number never goes down, so names are not reused within a pool: the third clone of a
    // template named Coin is Pooled_Coin_2.
    clone.SetName(fmt::format("Pooled_{0}_{1}", pooledTemplate->Name(), _madeCount));
    ++_madeCount;
    _allItems.Add(clone.GetHandle());
    // Either list can come to hold every clone; making room now keeps hand-outs and returns
    // free of memory requests during play.
    _activeItems.Reserve(_allItems.Size());
    _disabledItems.Reserve(_allItems.Size());
    (handedOut ? _activeItems : _disabledItems).Add(clone.GetHandle());
    return clone;
}

Platform::SceneObject& Pool::TakeInstance() {
    // Clones destroyed by someone else are dropped on the way, so a stale one is never handed out.
    while (!_disabledItems.Empty()) {
        // Copied, not referenced, because Remove below changes the array. Removal swaps the last
        // entry in, so resting clones A, B, C become C, B once A is taken.
        Platform::Ref<Platform::SceneObject> first = _disabledItems.Items().front();
        const Platform::Handle handle = first.GetHandle();
        _disabledItems.Remove(handle);
        Platform::SceneObject* instance = first.Get();
        if (!instance) {
            // The handle still identifies the entry after its object is destroyed, which lets the
            // other records be cleared too.
            _allItems.Remove(handle);
            _goToPoolableElement.erase(handle);
            continue;
        }
        _activeItems.Add(handle);
        return *instance;
    }
    return MakeClone(true);
}

void Pool::Activate(Platform::SceneObject& instance) {
    // The callback may have returned or destroyed the clone already.
    if (instance.IsAlive() && _activeItems.Contains(instance.GetHandle())) instance.SetActive(true);
}

// Undoes a hand-out whose callback threw. Unlike Return, it leaves routines and tweens alone and
// does not raise OnReturned.
void Pool::PutBack(Platform::SceneObject& instance) {
    if (!instance.IsAlive() || !_activeItems.Remove(instance.GetHandle())) return;
    _disabledItems.Add(instance.GetHandle());
    instance.SetActive(false);
    instance.GetTransform().SetParent(&GetTransform(), true);
}

void Pool::Return(Platform::SceneObject& go) {
    // The sets change before the clone is deactivated, so a nested Return of the same clone, made
    // by code that the deactivation runs, stops at this check.
    if (!_activeItems.Remove(go.GetHandle())) return;
    _disabledItems.Add(go.GetHandle());
    go.SetActive(false);
    go.GetTransform().SetParent(&GetTransform(), true);
    // A clone at rest runs nothing: what it started while out stops here.
    go.ForEachComponentInChildren<Platform::Component>([](Platform::Component& c) { c.StopAllRoutines(); }, true);
    (void)Platform::Tweens::KillWithin(go);
    // Raised last, so listeners find the clone already resting and counted as free.
    if (PoolableElement* element = ElementOf(go)) element->OnReturned.Raise();
}

void Pool::ReturnAll() {
    // Return edits the live set, and walking that directly would skip clones: with A, B, C,
    // returning A moves C into the place just visited.
    const std::vector<Platform::Ref<Platform::SceneObject>> snapshot = _activeItems.Items();
    for (const Platform::Ref<Platform::SceneObject>& item : snapshot)
        if (Platform::SceneObject* go = item.Get()) Return(*go);
}

// Gives null both for an object this pool did not make and for a clone whose component is gone.
PoolableElement* Pool::ElementOf(const Platform::SceneObject& go) const {
    auto it = _goToPoolableElement.find(go.GetHandle());
    return it == _goToPoolableElement.end() ? nullptr : it->second.Get();
}

}  // namespace Core
