// Reflection of authored fields. Each component, settings asset and authored struct declares its
// fields once, in `static void Reflect(TypeBuilder& b)`; that one list drives content loading,
// cloning and debug display. Types are found by their C++ name ("Crushline::CarMover").
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

class Component;
class Collider;
struct Collision;
class SceneObject;
class Asset;
class Curve;
class TypeInfo;

/// The members of an enumeration by name. Built by PLATFORM_ENUM from the member list.
class EnumInfo {
public:
    struct Member {
        std::string Name;
        int64_t Value;
    };

    /// Parses "A, B = 4, C" into A=0, B=4, C=5.
    [[nodiscard]] static EnumInfo Parse(std::string_view enumName, std::string_view members);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<Member>& Members() const { return _members; }
    [[nodiscard]] std::optional<int64_t> ValueOf(std::string_view memberName) const;
    /// The member's name, or the number as text when no member has that value.
    [[nodiscard]] std::string NameOf(int64_t value) const;
    /// The name of the member with that value, or null when none has it (a lookup that copies nothing).
    [[nodiscard]] const std::string* FindName(int64_t value) const;

private:
    std::string _name;
    std::vector<Member> _members;
};

/// Declares `enum class Name { ... }` together with its member names, for content and debug views.
#define PLATFORM_ENUM(Name, ...)                                                                   \
    enum class Name { __VA_ARGS__ };                                                               \
    [[maybe_unused]] inline const ::Platform::EnumInfo& EnumInfoOf(Name*) {                        \
        static const ::Platform::EnumInfo info = ::Platform::EnumInfo::Parse(#Name, #__VA_ARGS__); \
        return info;                                                                               \
    }

/// The same inside a class body.
#define PLATFORM_NESTED_ENUM(Name, ...)                                                            \
    enum class Name { __VA_ARGS__ };                                                               \
    friend const ::Platform::EnumInfo& EnumInfoOf(Name*) {                                         \
        static const ::Platform::EnumInfo info = ::Platform::EnumInfo::Parse(#Name, #__VA_ARGS__); \
        return info;                                                                               \
    }

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumInfoOf(static_cast<E*>(nullptr));
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Vec2Int,
    Quat,
    Rgba,
    Enum,
    Ref,
    Struct,
    List,
    Optional,
    /// std::map from std::string or a reflected enum to any reflected value.
    Map,
    /// Platform::Curve: keys evaluated by time.
    Curve
};

/// What a field's value is and how to handle one generically. One instance per C++ type.
struct TypeDesc {
    FieldKind Kind = FieldKind::Int;
    std::string CppName;
    /// Copies a value of this type (plain assignment; no reference remapping).
    void (*Assign)(void* dst, const void* src) = nullptr;

    // Int: the width in bytes (4 or 8) and signedness.
    int IntBytes = 4;
    bool IntSigned = true;

    // Enum
    const EnumInfo* Enum = nullptr;
    int64_t (*EnumGet)(const void*) = nullptr;
    void (*EnumSet)(void*, int64_t) = nullptr;

    // Ref: the type pointed at, and raw access to the handle.
    const TypeInfo* (*RefTarget)() = nullptr;
    Handle (*RefGet)(const void*) = nullptr;
    void (*RefSet)(void*, Handle) = nullptr;

    // Struct
    const TypeInfo* (*StructType)() = nullptr;

    // List and Optional: the element type.
    const TypeDesc* (*Element)() = nullptr;
    size_t (*ListSize)(const void*) = nullptr;
    void (*ListResize)(void*, size_t) = nullptr;
    void* (*ListAt)(void*, size_t) = nullptr;
    bool (*OptionalHas)(const void*) = nullptr;
    /// Makes the optional empty (false) or engaged with a default value (true).
    void (*OptionalReset)(void*, bool engaged) = nullptr;
    void* (*OptionalValue)(void*) = nullptr;

    // Map: the key type (String or Enum kind); Element is the value type.
    const TypeDesc* (*MapKey)() = nullptr;
    size_t (*MapSize)(const void*) = nullptr;
    void (*MapClear)(void*) = nullptr;
    /// The value slot of a key given by name (made on first use); null when the name is not a
    /// member of the key enum.
    void* (*MapSlotNamed)(void* map, std::string_view key) = nullptr;
    /// The value slot of a key given as a value of the key type (made on first use).
    void* (*MapSlot)(void* map, const void* key) = nullptr;
    /// Calls `visit` with each key and value, in key order.
    void (*MapEach)(void* map, void* context, void (*visit)(void* context, const void* key, void* value)) = nullptr;
};

/// One authored field: its name as written in content, its type, and where it lives in an object.
struct FieldInfo {
    std::string Name;
    const TypeDesc* Type = nullptr;
    /// Given the object (component, asset or struct) returns the field's address.
    std::function<void*(void*)> Access;
};

enum class TypeCategory { Component, Asset, Struct, SceneObject, Other };

/// Per-frame hooks a component type overrides; only those are dispatched to it.
enum HookBits : uint32_t {
    HookFrame = 1u << 0,
    HookAfterFrame = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookTrigger = 1u << 3,
    HookCollision = 1u << 4,
    HookCollisionStay = 1u << 5,
};

/// Everything the engine knows about a reflected type.
class TypeInfo {
public:
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] TypeCategory Category() const { return _category; }
    [[nodiscard]] const std::vector<FieldInfo>& Fields() const { return _fields; }
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] uint32_t Hooks() const { return _hooks; }
    [[nodiscard]] std::type_index Id() const { return _id; }
    /// A small number of its own among the registered types (0, 1, 2... in registration order), for
    /// tables indexed by type.
    [[nodiscard]] uint32_t Slot() const { return _slot; }
    /// True when the object is an instance of this type (or derived from it).
    [[nodiscard]] bool IsInstance(const EngineObject* object) const { return _isInstance && _isInstance(object); }
    /// True when values of this type can be made from content (components and assets that are not abstract).
    [[nodiscard]] bool IsCreatable() const { return static_cast<bool>(_create); }
    /// Makes a new default instance (components: not attached; call through SceneObject::AddComponent).
    [[nodiscard]] std::unique_ptr<EngineObject> Create() const { return _create(); }

private:
    friend class TypeRegistry;
    friend class TypeBuilder;
    std::string _name;
    std::type_index _id = typeid(void);
    TypeCategory _category = TypeCategory::Other;
    std::vector<FieldInfo> _fields;
    uint32_t _hooks = 0;
    uint32_t _slot = 0;
    std::function<bool(const EngineObject*)> _isInstance;
    std::function<std::unique_ptr<EngineObject>()> _create;
};

template <class T>
const TypeDesc& DescOf();

/// Collects the fields of one type inside its Reflect function.
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// Declares an authored field. A field declared again (a derived type reflecting a base field
    /// once more) replaces the earlier entry.
    template <class C, class F>
    TypeBuilder& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.Name = name;
        f.Type = &DescOf<F>();
        f.Access = [member](void* object) -> void* { return &(static_cast<C*>(object)->*member); };
        Add(std::move(f));
        return *this;
    }

private:
    void Add(FieldInfo field);
    TypeInfo& _info;
};

template <class T>
concept HasReflect = requires(TypeBuilder& b) {
    T::Reflect(b);
};

/// The table of reflected types by name and by C++ type.
class TypeRegistry {
public:
    /// The type's info, registering it on first use under its C++ name.
    template <class T>
    static const TypeInfo& Of();
    /// A registered type by C++ name, or null.
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static std::vector<const TypeInfo*> All();

private:
    template <class T>
    static TypeInfo& Build();
    static TypeInfo* FindById(std::type_index id);
    static TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
};

/// Registers a type at start-up so content can name it. Put it in the type's source file.
#define PLATFORM_REGISTER_TYPE(Type)                                                                \
    [[maybe_unused]] static const ::Platform::TypeInfo& PLATFORM_CONCAT(_platformType_, __LINE__) = \
        ::Platform::TypeRegistry::Of<Type>()
#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)

/// The readable C++ name of a type ("Crushline::CarMover").
[[nodiscard]] std::string DemangledName(const std::type_info& type);

/// Copies one reflected value. A Ref whose handle is in `remap` is pointed at the mapped handle
/// (cloning points references inside the copied hierarchy at the copies); others are kept.
void CopyReflectedValue(const TypeDesc& desc, void* dst, const void* src,
                        const std::unordered_map<Handle, Handle>& remap);
/// Copies every reflected field of an object of `type` the same way.
void CopyReflectedFields(const TypeInfo& type, void* dst, const void* src,
                         const std::unordered_map<Handle, Handle>& remap);

// ---- implementation details below ----

namespace Detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};

/// Which per-frame hooks T overrides. A hook that T declares but hides from outside counts as overridden.
template <class T>
constexpr uint32_t HooksOf() {
    constexpr bool frame = !requires {
        requires std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    };
    constexpr bool after = !requires {
        requires std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
    };
    constexpr bool physics = !requires {
        requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
    };
    constexpr bool enter = !requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    };
    constexpr bool exit = !requires {
        requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    };
    constexpr bool contactEnter = !requires {
        requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
    };
    constexpr bool contactExit = !requires {
        requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
    };
    constexpr bool contactStay = !requires {
        requires std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
    };
    return (frame ? HookFrame : 0u) | (after ? HookAfterFrame : 0u) | (physics ? HookPhysicsStep : 0u) |
           ((enter || exit) ? HookTrigger : 0u) | ((contactEnter || contactExit) ? HookCollision : 0u) |
           (contactStay ? HookCollisionStay : 0u);
}

}  // namespace Detail

template <class T>
const TypeDesc& DescOf() {
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.CppName = DemangledName(typeid(T));
        if constexpr (std::is_copy_assignable_v<T>) {
            d.Assign = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
        }
        if constexpr (std::is_same_v<T, bool>) {
            d.Kind = FieldKind::Bool;
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(ReflectedEnum<T>, "declare the enum with PLATFORM_ENUM to reflect it");
            d.Kind = FieldKind::Enum;
            d.Enum = &EnumInfoOf(static_cast<T*>(nullptr));
            d.EnumGet = [](const void* v) { return static_cast<int64_t>(*static_cast<const T*>(v)); };
            d.EnumSet = [](void* v, int64_t x) { *static_cast<T*>(v) = static_cast<T>(x); };
        } else if constexpr (std::is_integral_v<T>) {
            d.Kind = FieldKind::Int;
            d.IntBytes = sizeof(T);
            d.IntSigned = std::is_signed_v<T>;
        } else if constexpr (std::is_same_v<T, float>) {
            d.Kind = FieldKind::Float;
        } else if constexpr (std::is_same_v<T, double>) {
            d.Kind = FieldKind::Double;
        } else if constexpr (std::is_same_v<T, std::string>) {
            d.Kind = FieldKind::String;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            d.Kind = FieldKind::Vec2;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            d.Kind = FieldKind::Vec3;
        } else if constexpr (std::is_same_v<T, Vec4>) {
            d.Kind = FieldKind::Vec4;
        } else if constexpr (std::is_same_v<T, Vec2Int>) {
            d.Kind = FieldKind::Vec2Int;
        } else if constexpr (std::is_same_v<T, Quat>) {
            d.Kind = FieldKind::Quat;
        } else if constexpr (std::is_same_v<T, Rgba>) {
            d.Kind = FieldKind::Rgba;
        } else if constexpr (Detail::IsRef<T>::value) {
            using Target = typename Detail::IsRef<T>::Target;
            d.Kind = FieldKind::Ref;
            d.RefTarget = [] { return &TypeRegistry::Of<Target>(); };
            d.RefGet = [](const void* v) { return static_cast<const T*>(v)->GetHandle(); };
            d.RefSet = [](void* v, Handle h) { *static_cast<T*>(v) = T::FromHandle(h); };
        } else if constexpr (Detail::IsVector<T>::value) {
            using E = typename Detail::IsVector<T>::Element;
            d.Kind = FieldKind::List;
            d.Element = [] { return &DescOf<E>(); };
            d.ListSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
            d.ListResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
            d.ListAt = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
        } else if constexpr (Detail::IsOptional<T>::value) {
            using E = typename Detail::IsOptional<T>::Element;
            d.Kind = FieldKind::Optional;
            d.Element = [] { return &DescOf<E>(); };
            d.OptionalHas = [](const void* v) { return static_cast<const T*>(v)->has_value(); };
            d.OptionalReset = [](void* v, bool engaged) {
                auto& o = *static_cast<T*>(v);
                if (engaged)
                    o.emplace();
                else
                    o.reset();
            };
            d.OptionalValue = [](void* v) -> void* { return &**static_cast<T*>(v); };
        } else if constexpr (Detail::IsMap<T>::value) {
            using K = typename Detail::IsMap<T>::Key;
            using V = typename Detail::IsMap<T>::Value;
            static_assert(std::is_same_v<K, std::string> || ReflectedEnum<K>,
                          "a reflected map is keyed by std::string or a PLATFORM_ENUM enum");
            d.Kind = FieldKind::Map;
            d.MapKey = [] { return &DescOf<K>(); };
            d.Element = [] { return &DescOf<V>(); };
            d.MapSize = [](const void* m) { return static_cast<const T*>(m)->size(); };
            d.MapClear = [](void* m) { static_cast<T*>(m)->clear(); };
            d.MapSlotNamed = [](void* m, std::string_view key) -> void* {
                if constexpr (std::is_same_v<K, std::string>) {
                    return &(*static_cast<T*>(m))[std::string(key)];
                } else {
                    std::optional<int64_t> v = EnumInfoOf(static_cast<K*>(nullptr)).ValueOf(key);
                    if (!v) return nullptr;
                    return &(*static_cast<T*>(m))[static_cast<K>(*v)];
                }
            };
            d.MapSlot = [](void* m, const void* key) -> void* {
                return &(*static_cast<T*>(m))[*static_cast<const K*>(key)];
            };
            d.MapEach = [](void* m, void* context, void (*visit)(void*, const void*, void*)) {
                for (auto& [key, value] : *static_cast<T*>(m)) visit(context, &key, &value);
            };
        } else if constexpr (std::is_same_v<T, Curve>) {
            d.Kind = FieldKind::Curve;
        } else if constexpr (HasReflect<T>) {
            d.Kind = FieldKind::Struct;
            d.StructType = [] { return &TypeRegistry::Of<T>(); };
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be reflected");
        }
        return d;
    }();
    return desc;
}

template <class T>
const TypeInfo& TypeRegistry::Of() {
    static const TypeInfo& info = []() -> const TypeInfo& {
        if (TypeInfo* existing = FindById(typeid(T))) return *existing;
        return Build<T>();
    }();
    return info;
}

template <class T>
TypeInfo& TypeRegistry::Build() {
    auto info = std::make_unique<TypeInfo>();
    info->_name = DemangledName(typeid(T));
    info->_id = typeid(T);
    if constexpr (requires { T::ReflectCategory; }) {
        info->_category = T::ReflectCategory;
    } else if constexpr (HasReflect<T>) {
        info->_category = TypeCategory::Struct;
    }
    if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<EngineObject, T>) {
        info->_isInstance = [](const EngineObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->_create = []() -> std::unique_ptr<EngineObject> { return std::make_unique<T>(); };
        }
    }
    if constexpr (requires { T::ReflectCategory; }) {
        if constexpr (T::ReflectCategory == TypeCategory::Component) {
            info->_hooks = Detail::HooksOf<T>();
        }
    }
    TypeInfo& stored = Insert(std::move(info));
    if constexpr (HasReflect<T>) {
        TypeBuilder builder(stored);
        T::Reflect(builder);
    }
    return stored;
}

}  // namespace Platform
