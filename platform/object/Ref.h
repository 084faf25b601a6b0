// Ref<T>: the only way code keeps hold of an engine object across calls or frames. It reads null
// (the engine's null test) from the moment the object is destroyed.
#pragma once

#include "platform/object/EngineObject.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Platform {

/// Thrown when a null or destroyed Ref is dereferenced; the engine logs it at the callback boundary.
class NullRefError : public std::logic_error {
public:
    explicit NullRefError(const std::string& what) : std::logic_error(what) {}
};

[[noreturn]] void ThrowNullRef(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(object ? static_cast<const EngineObject*>(object)->GetHandle() : Handle{}) {}
    Ref(T& object) : _handle(static_cast<const EngineObject&>(object).GetHandle()) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when there is none or it has been destroyed.
    [[nodiscard]] T* Get() const {
        EngineObject* o = ObjectRegistry::Resolve(_handle);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// Dereferences; throws NullRefError when null.
    T* operator->() const {
        T* p = Get();
        if (!p) ThrowNullRef(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    [[nodiscard]] Handle GetHandle() const { return _handle; }
    /// Rebinds the Ref to a raw handle (used by content loading and cloning, which check types).
    static Ref FromHandle(Handle h) {
        Ref r;
        r._handle = h;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) {
        // Two Refs to dead objects are equal (both null), as are a dead Ref and a null one.
        T* pa = a.Get();
        T* pb = b.Get();
        return pa == pb;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    Handle _handle;
};

/// A checked downcast: null when the object is not a U.
template <class U, class T>
[[nodiscard]] Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace Platform
