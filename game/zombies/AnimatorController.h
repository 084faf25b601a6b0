// AnimatorController: a typed driver of one animation state machine. Its owner registers one
// writer per (parameter kind, key enumeration) and then sets parameters by enumeration member;
// a call for a kind never registered for that key type is logged as an error and reaches nothing.
// A plain object owned by the component that made it; it holds the animator by handle only.
#pragma once

#include "game/zombies/AnimatorParamType.h"
#include "game/zombies/IAnimatorController.h"
#include "platform/anim/Animator.h"
#include "platform/object/Ref.h"

#include <memory>
#include <vector>

namespace Core {

class AnimatorController {
public:
    /// Drives `animator` (which may later read null; calls then reach nothing).
    explicit AnimatorController(Platform::Ref<Platform::Animator> animator) : _animator(animator) {}

    /// Registers a writer of kind `paramType` for key type T; a second one for the same pair is
    /// logged and ignored, a kind outside the enumeration does nothing. Returns *this to chain.
    template <Platform::ReflectedEnum T>
    AnimatorController& AddController(AnimatorParamType paramType) {
        switch (paramType) {
            case AnimatorParamType::Float:
                Add<AnimatorFloatController<T, float>>("float", QualifiedTypeName<T>());
                break;
            case AnimatorParamType::Int:
                Add<AnimatorIntController<T, int>>("int", QualifiedTypeName<T>());
                break;
            case AnimatorParamType::Bool:
                Add<AnimatorBoolController<T, bool>>("bool", QualifiedTypeName<T>());
                break;
            case AnimatorParamType::Trigger:
                Add<AnimatorTriggerController<T, bool>>("trigger", QualifiedTypeName<T>());
                break;
        }
        return *this;
    }

    template <Platform::ReflectedEnum T>
    void SetFloat(T name, float value) {
        Set<AnimatorFloatController<T, float>>("float", name, value);
    }
    template <Platform::ReflectedEnum T>
    void SetInt(T name, int value) {
        Set<AnimatorIntController<T, int>>("int", name, value);
    }
    template <Platform::ReflectedEnum T>
    void SetBool(T name, bool value) {
        Set<AnimatorBoolController<T, bool>>("bool", name, value);
    }
    /// True sets the trigger, false clears one not yet consumed.
    template <Platform::ReflectedEnum T>
    void SetTrigger(T name, bool value) {
        Set<AnimatorTriggerController<T, bool>>("trigger", name, value);
    }

    /// Clears every trigger named by a member of T, in member order. Without a trigger writer for T
    /// it logs the same error as SetTrigger and touches nothing.
    template <Platform::ReflectedEnum T>
    void ResetAllTriggers() {
        auto* writer = Find<AnimatorTriggerController<T, bool>>();
        if (!writer) {
            NotAdded("trigger", QualifiedTypeName<T>());
            return;
        }
        Platform::Animator* animator = _animator.Get();
        if (!animator) return;
        for (const auto& member : EnumInfoOf(static_cast<T*>(nullptr)).Members())
            writer->Call(*animator, static_cast<T>(member.Value), false);
    }

    /// The number of writers registered, for diagnostics.
    [[nodiscard]] size_t ControllerCount() const { return _controllers.size(); }

private:
    template <class W>
    [[nodiscard]] W* Find() const {
        for (const auto& c : _controllers)
            if (auto* w = dynamic_cast<W*>(c.get())) return w;
        return nullptr;
    }
    template <class W>
    void Add(const char* kind, const std::string& typeName) {
        if (Find<W>()) {
            Platform::Log::Error("AnimatorController: {0} controller {1} is already added!", kind, typeName);
            return;
        }
        _controllers.push_back(std::make_unique<W>());
    }
    // The key type's name is worked out only for the error line (demangling costs a heap string).
    template <class W, class T, class V>
    void Set(const char* kind, T name, V value) {
        W* writer = Find<W>();
        if (!writer) {
            NotAdded(kind, QualifiedTypeName<T>());
            return;
        }
        if (Platform::Animator* animator = _animator.Get()) writer->Call(*animator, name, value);
    }
    static void NotAdded(const char* kind, const std::string& typeName) {
        Platform::Log::Error("AnimatorController: {0} controller {1} is not added!", kind, typeName);
    }

    Platform::Ref<Platform::Animator> _animator;
    std::vector<std::unique_ptr<AnimatorParamWriter>> _controllers;
};

}  // namespace Core
