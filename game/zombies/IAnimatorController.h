// IAnimatorController: one typed parameter writer of an animation state machine, and the four
// writers (float, int, bool, trigger). A writer turns a key enumeration member into the parameter
// of the member's own name, so the game never passes parameter names as free text. The writers
// are stateless; AnimatorController owns one per (kind, key type) pair.
#pragma once

#include "core/runtime/boot/OtherSettings.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Reflection.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Core {

/// The type-erased base every writer derives from, so one list can own writers of any kind and key.
class AnimatorParamWriter {
public:
    virtual ~AnimatorParamWriter() = default;
};

/// Writes a value of type V to the parameter named by a member of the key enumeration T.
template <Platform::ReflectedEnum T, class V>
class IAnimatorController : public AnimatorParamWriter {
public:
    /// Applies `value` to the parameter named after `trigger` on `animator`.
    virtual void Call(Platform::Animator& animator, T trigger, V value) = 0;
};

/// The parameter name a key member stands for: the member's own name ("OnGround"), without a copy;
/// a value that is no member is written into `scratch` as its number, and the view is of that.
template <Platform::ReflectedEnum T>
[[nodiscard]] std::string_view AnimatorParamName(T key, std::string& scratch) {
    const Platform::EnumInfo& info = EnumInfoOf(static_cast<T*>(nullptr));
    if (const std::string* name = info.FindName(static_cast<int64_t>(key))) return *name;
    scratch = info.NameOf(static_cast<int64_t>(key));
    return scratch;
}

/// The key type's full C++ name with its namespaces ("Core::ZombieAnimationBool"), for log lines.
template <class T>
[[nodiscard]] std::string QualifiedTypeName() {
    return Platform::DemangledName(typeid(T));
}

template <Platform::ReflectedEnum T, class V>
class AnimatorFloatController final : public IAnimatorController<T, V> {
public:
    void Call(Platform::Animator& animator, T trigger, V value) override {
        std::string scratch;
        const std::string_view name = AnimatorParamName(trigger, scratch);
        animator.SetFloat(name, static_cast<float>(value));
        if (Settings::OtherSettings::CoreDebugLog())
            Platform::Log::Info("AnimatorController: called float {0} with value {1}", name, value);
    }
};

template <Platform::ReflectedEnum T, class V>
class AnimatorIntController final : public IAnimatorController<T, V> {
public:
    void Call(Platform::Animator& animator, T trigger, V value) override {
        std::string scratch;
        const std::string_view name = AnimatorParamName(trigger, scratch);
        animator.SetInt(name, static_cast<int>(value));
        if (Settings::OtherSettings::CoreDebugLog())
            Platform::Log::Info("AnimatorController: called int {0} with value {1}", name, value);
    }
};

template <Platform::ReflectedEnum T, class V>
class AnimatorBoolController final : public IAnimatorController<T, V> {
public:
    void Call(Platform::Animator& animator, T trigger, V value) override {
        std::string scratch;
        const std::string_view name = AnimatorParamName(trigger, scratch);
        animator.SetBool(name, static_cast<bool>(value));
        if (Settings::OtherSettings::CoreDebugLog())
            Platform::Log::Info("AnimatorController: called bool {0} with value {1}", name, value ? "True" : "False");
    }
};

/// True sets the trigger, false clears it; never logs.
template <Platform::ReflectedEnum T, class V>
class AnimatorTriggerController final : public IAnimatorController<T, V> {
public:
    void Call(Platform::Animator& animator, T trigger, V value) override {
        std::string scratch;
        const std::string_view name = AnimatorParamName(trigger, scratch);
        if (value)
            animator.SetTrigger(name);
        else
            animator.ResetTrigger(name);
    }
};

}  // namespace Core
