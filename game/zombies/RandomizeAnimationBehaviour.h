// RandomizeAnimationBehaviour: the shared part of the two randomize behaviours. The engine's state
// machines have no slot for behaviours on a state, so a behaviour is a component that subscribes to
// an animator's entry event (of one state, or of one sub-machine) while it is enabled. On every
// entry it writes a random variant index to an int parameter; on the first entry it can also start
// that variant at a random point of its cycle, so a crowd of one kind does not move in step.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>
#include <vector>

namespace Crushline {

class RandomizeAnimationBehaviour : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_animator", &RandomizeAnimationBehaviour::_animator)
            .Field("_isSetRandomTimeOnFirstEntry", &RandomizeAnimationBehaviour::_isSetRandomTimeOnFirstEntry)
            .Field("_animations", &RandomizeAnimationBehaviour::_animations)
            .Field("_nameParam", &RandomizeAnimationBehaviour::_nameParam);
    }

    /// Binds the behaviour in code (content sets the fields instead); re-subscribes when enabled.
    void Setup(Platform::Ref<Platform::Animator> animator, std::vector<std::string> animations,
               bool isSetRandomTimeOnFirstEntry = true, std::string nameParam = "RandomIdle");

    /// The entry handler: picks a variant, writes its index, and on the first entry may restart it
    /// at a random normalised time. An empty variant list is warned about once and does nothing.
    void OnEnter(Platform::Animator& animator);

    [[nodiscard]] bool IsFirstEntry() const { return _isFirstEntry; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The animator event this behaviour listens to.
    virtual Platform::Event<Platform::Animator&>& EntryEvent(Platform::Animator& animator) = 0;

private:
    void Subscribe();
    void Unsubscribe();

    Platform::Ref<Platform::Animator> _animator;
    bool _isSetRandomTimeOnFirstEntry = true;
    std::vector<std::string> _animations;
    std::string _nameParam = "RandomIdle";
    bool _isFirstEntry = true;
    bool _warnedEmpty = false;
    Platform::Ref<Platform::Animator> _subscribedTo;
};

}  // namespace Crushline
