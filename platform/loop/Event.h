// Event<Args...>: an ordered list of callbacks. Subscribing appends; unsubscribing removes the last
// equal entry; raising an empty event does nothing. A raise calls the callbacks as they stood when
// it began: one added during a raise first runs at the next raise, one removed during a raise still
// runs in it if not yet reached. A callback that throws is logged; the next one still runs.
#pragma once

#include "platform/object/EngineObject.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

/// Identifies a callback subscribed without an object, for Unsubscribe.
struct Subscription {
    uint64_t Id = 0;
    [[nodiscard]] bool IsNull() const { return Id == 0; }
};

namespace Detail {
void ReportEventFailure(const std::string& subscriber, const std::exception* error);
uint64_t NextSubscriptionId();
std::string DescribeEngineObject(const EngineObject* object);
}  // namespace Detail

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Appends a callback that can be removed only through the returned subscription.
    Subscription Subscribe(Callback callback) {
        Entry e;
        e.Fn = std::move(callback);
        uint64_t token = Detail::NextSubscriptionId();
        e.Token = token;
        Append(std::move(e));
        return {token};
    }

    /// Appends a member callback, identified by (object, method) for Unsubscribe. When the object is an
    /// engine object, the callback is skipped once that object has been destroyed.
    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...)) {
        Append(MakeMember(object, method));
    }
    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...) const) {
        Append(MakeMember(object, method));
    }
    /// Appends a free function, identified by its address.
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    void Subscribe(F function) {
        Entry e;
        e.Fn = function;
        e.Object = reinterpret_cast<const void*>(function);
        Append(std::move(e));
    }

    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...)) {
        RemoveLast(MemberKey(object, method));
    }
    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...) const) {
        RemoveLast(MemberKey(object, method));
    }
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    void Unsubscribe(F function) {
        Entry e;
        e.Object = reinterpret_cast<const void*>(function);
        RemoveLast(e);
    }
    void Unsubscribe(Subscription subscription) {
        if (subscription.IsNull()) return;
        Entry e;
        e.Token = subscription.Id;
        RemoveLast(e);
    }

    /// Calls every callback subscribed when the raise began, in order.
    void Raise(Args... args) const {
        if (!_entries || _entries->empty()) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        for (const Entry& e : *snapshot) {
            if (e.HasLife && !ObjectRegistry::Resolve(e.Life)) continue;
            try {
                if (e.Invoke)
                    e.Invoke(e, args...);
                else
                    e.Fn(args...);
            } catch (const std::exception& ex) {
                Detail::ReportEventFailure(Describe(e), &ex);
            } catch (...) {
                Detail::ReportEventFailure(Describe(e), nullptr);
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    [[nodiscard]] size_t Count() const { return _entries ? _entries->size() : 0; }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    void Clear() {
        _entries.reset();
        _spare.reset();
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        Callback Fn;
        // Member callbacks call through this instead of Fn: the object and the method are in the
        // entry already, and a std::function holding both would take memory from the heap.
        void (*Invoke)(const Entry&, Args...) = nullptr;
        const void* Object = nullptr;
        MethodKey Method{};
        uint64_t Token = 0;
        Handle Life;
        bool HasLife = false;
        const EngineObject* LifeObject = nullptr;

        [[nodiscard]] bool SameAs(const Entry& o) const {
            if (Token != 0 || o.Token != 0) return Token == o.Token;
            return Object == o.Object && Method == o.Method;
        }
    };

    // What identifies a member callback, for Unsubscribe.
    template <class C, class M>
    static Entry MemberKey(C* object, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member pointer size");
        Entry e;
        e.Object = object;
        std::memcpy(e.Method.data(), &method, sizeof(M));
        return e;
    }

    template <class C, class M>
    static void CallMember(const Entry& e, Args... args) {
        M method;
        std::memcpy(&method, e.Method.data(), sizeof(M));
        C* object = static_cast<C*>(const_cast<void*>(e.Object));
        (object->*method)(args...);
    }

    template <class C, class M>
    static Entry MakeMember(C* object, M method) {
        Entry e = MemberKey(object, method);
        e.Invoke = &CallMember<C, M>;
        if constexpr (std::is_base_of_v<EngineObject, C>) {
            e.HasLife = true;
            e.Life = static_cast<const EngineObject*>(object)->GetHandle();
            e.LifeObject = object;
        }
        return e;
    }

    static std::string Describe(const Entry& e) {
        if (e.LifeObject) return Detail::DescribeEngineObject(e.LifeObject);
        return "event subscriber";
    }

    std::vector<Entry>& Writable() {
        if (!_entries) {
            _entries = std::make_shared<std::vector<Entry>>();
        } else if (_entries.use_count() > 1) {
            // A raise holds the list: change a copy. The list the last such change left behind is
            // reused once no raise holds it, so subscribing and unsubscribing during raises (a timer
            // that ends itself) takes no memory from the heap once both lists have grown.
            if (_spare && _spare.use_count() == 1) {
                *_spare = *_entries;
                std::swap(_spare, _entries);
            } else {
                _spare = std::exchange(_entries, std::make_shared<std::vector<Entry>>(*_entries));
            }
        }
        return *_entries;
    }

    void Append(Entry e) { Writable().push_back(std::move(e)); }

    void RemoveLast(const Entry& key) {
        if (!_entries) return;
        for (size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].SameAs(key)) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> _entries;
    // The list before the last change made during a raise, kept for the next such change.
    std::shared_ptr<std::vector<Entry>> _spare;
};

}  // namespace Platform
