// RandomizeStateMachine: the randomize behaviour of a sub-machine, run each time a state of the
// sub-machine is entered from outside it.
#pragma once

#include "game/zombies/RandomizeAnimationBehaviour.h"

namespace Crushline {

class RandomizeStateMachine : public RandomizeAnimationBehaviour {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        RandomizeAnimationBehaviour::Reflect(b);
        b.Field("_subStateMachine", &RandomizeStateMachine::_subStateMachine);
    }

    /// The sub-machine that carries the behaviour; set before the component is enabled.
    void SetSubStateMachine(std::string name) { _subStateMachine = std::move(name); }

protected:
    Platform::Event<Platform::Animator&>& EntryEvent(Platform::Animator& animator) override {
        return animator.OnSubMachineEnter(_subStateMachine);
    }

private:
    std::string _subStateMachine;
};

}  // namespace Crushline
