// Generation-checked ids of engine objects. A handle is null when its generation is zero; a handle
// to an object that has been destroyed no longer resolves, even after its slot is reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Platform {

class EngineObject;

struct Handle {
    uint32_t Index = 0;
    uint32_t Generation = 0;

    [[nodiscard]] constexpr bool IsNull() const { return Generation == 0; }
    friend constexpr bool operator==(const Handle&, const Handle&) = default;
};

namespace Detail {
struct RegistrySlot {
    EngineObject* Object = nullptr;
    uint32_t Generation = 1;
    bool Alive = false;
    bool Used = false;
};
/// The registry's slots as every Ref read sees them: kept in step by the registry, so a lookup is a
/// bounds check and a load instead of a call (it is the most frequent call of a frame).
struct RegistryView {
    const RegistrySlot* Slots = nullptr;
    size_t Count = 0;
};
inline constinit RegistryView Registry{};
}  // namespace Detail

/// The process-wide table behind every handle. Main thread only.
class ObjectRegistry {
public:
    /// Gives a live object a fresh handle.
    [[nodiscard]] static Handle Add(EngineObject* object);
    /// From this call on the handle resolves to null; the slot stays reserved until Release.
    static void Kill(Handle handle);
    /// Frees the slot for reuse (the object is gone).
    static void Release(Handle handle);
    /// The object, or null when the handle is null, killed or stale.
    [[nodiscard]] static EngineObject* Resolve(Handle handle) {
        const Detail::RegistryView& view = Detail::Registry;
        if (handle.Index >= view.Count) return nullptr;
        const Detail::RegistrySlot& s = view.Slots[handle.Index];
        return (s.Generation == handle.Generation && s.Alive) ? s.Object : nullptr;
    }
    /// Number of slots holding a live or killed object, for leak checks in tests.
    [[nodiscard]] static size_t LiveCount();
};

}  // namespace Platform

template <>
struct std::hash<Platform::Handle> {
    size_t operator()(const Platform::Handle& h) const noexcept {
        return std::hash<uint64_t>()((uint64_t(h.Generation) << 32) | h.Index);
    }
};
