// Pool: owns the clones of one template. Get hands out a clone (cloning a new one, at rest, when
// none is free, without limit) and Return takes it back; clones are never destroyed by the pool.
// The pool lives on its own scene object, and resting clones are its inactive children.
#pragma once

#include "core/runtime/pools/ObjectSet.h"
#include "core/runtime/pools/PoolType.h"

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace Core {

class PoolableElement;

class Pool : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_poolContainerType", &Pool::_poolContainerType);
        b.Field("_pooledTemplate", &Pool::_pooledTemplate);
        b.Field("_initElementsCount", &Pool::_initElementsCount);
    }

    /// Makes a pool on a new scene object named `poolName` under `parent` (the active scene's root
    /// when null). No clone is made until the pool's first frame, which makes `initElementsCount`.
    [[nodiscard]] static Pool& Create(const Platform::SceneObject& pooledTemplate, int initElementsCount,
                                      std::string poolName, Platform::Transform* parent, PoolType poolContainerType);

    /// Hands out a clone and returns it (T = SceneObject) or its component T (null when it has
    /// none). `onBeforeEnable` runs while the clone is still at rest, to place and set it up; the
    /// clone becomes active after it (its OnEnable sees the placement). Should the callback throw,
    /// the clone goes back to rest and the error passes on.
    template <class T = Platform::SceneObject>
    T* Get(const std::function<void(T*)>& onBeforeEnable = {}) {
        Platform::SceneObject& instance = TakeInstance();
        T* result = nullptr;
        if constexpr (std::is_same_v<T, Platform::SceneObject>)
            result = &instance;
        else
            result = instance.GetComponent<T>();
        if (onBeforeEnable) {
            try {
                onBeforeEnable(result);
            } catch (...) {
                PutBack(instance);
                throw;
            }
        }
        Activate(instance);
        return result;
    }

    /// Puts a handed-out clone back to rest (inactive, under the pool), stops its routines, kills
    /// its tweens and raises its OnReturned. An object that is not handed out by this pool is ignored.
    void Return(Platform::SceneObject& go);
    /// Returns every clone that is handed out at the moment of the call, each once.
    void ReturnAll();
    /// Makes one clone, active or at rest, and counts it in the pool.
    Platform::SceneObject& GetInstance(bool isActive);
    /// Makes the pool's initial count of clones at rest.
    void InitItems();

    /// The clones handed out and not returned.
    [[nodiscard]] const ObjectSet& ActiveItems() const { return _activeItems; }
    /// The clones at rest.
    [[nodiscard]] const ObjectSet& DisabledItems() const { return _disabledItems; }
    /// Every clone the pool made (handed out or at rest).
    [[nodiscard]] const ObjectSet& AllItems() const { return _allItems; }
    [[nodiscard]] Platform::SceneObject* PooledTemplate() const { return _pooledTemplate.Get(); }
    [[nodiscard]] PoolType PoolContainerType() const { return _poolContainerType; }
    /// The returning component of one of the pool's clones, or null.
    [[nodiscard]] PoolableElement* ElementOf(const Platform::SceneObject& go) const;

    void OnStart() override;

private:
    // A clone at rest, already counted as handed out.
    Platform::SceneObject& TakeInstance();
    // A new clone at rest, counted as handed out or resting.
    Platform::SceneObject& MakeClone(bool handedOut);
    void Activate(Platform::SceneObject& instance);
    void PutBack(Platform::SceneObject& instance);

    PoolType _poolContainerType = PoolType::Default;
    Platform::Ref<Platform::SceneObject> _pooledTemplate;
    int _initElementsCount = 0;
    ObjectSet _allItems;
    ObjectSet _activeItems;
    ObjectSet _disabledItems;
    std::unordered_map<Platform::Handle, Platform::Ref<PoolableElement>> _goToPoolableElement;
    int _madeCount = 0;
};

}  // namespace Core
