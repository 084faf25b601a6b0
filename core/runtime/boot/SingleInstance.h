// SingleInstance<T>: the one live instance of a framework service (or scene root). A second one,
// made while the first lives, destroys its own scene object on creation and the first stays.
#pragma once

#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Core {

template <class T>
class SingleInstance {
public:
    /// The live instance, or null (also once it has been destroyed).
    [[nodiscard]] static T* Get() { return Slot().Get(); }

    /// Makes `self` the instance, keeping its object across scene loads when `persistent`; or, when
    /// another instance is live, destroys `self`'s object and returns false (the caller stops there).
    static bool Claim(T& self, bool persistent) {
        if (T* existing = Get(); existing && existing != &self) {
            Platform::Destroy(self.GetObject());
            return false;
        }
        Slot() = &self;
        if (persistent) self.GetObject().KeepAcrossSceneLoads();
        return true;
    }

    /// Forgets `self` if it is the instance (from its OnDestroy).
    static void Release(const T& self) {
        if (Slot().Get() == &self) Slot() = nullptr;
    }

    /// Forgets the instance (tests only).
    static void Reset() { Slot() = nullptr; }

private:
    static Platform::Ref<T>& Slot() {
        static Platform::Ref<T> instance;
        return instance;
    }
};

}  // namespace Core
