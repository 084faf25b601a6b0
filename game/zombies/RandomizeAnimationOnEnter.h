// RandomizeAnimationOnEnter: the randomize behaviour of one state, run each time the state is entered.
#pragma once

#include "game/zombies/RandomizeAnimationBehaviour.h"

namespace Crushline {

class RandomizeAnimationOnEnter : public RandomizeAnimationBehaviour {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        RandomizeAnimationBehaviour::Reflect(b);
        b.Field("_stateName", &RandomizeAnimationOnEnter::_stateName);
    }

    /// The state that carries the behaviour; set before the component is enabled.
    void SetStateName(std::string stateName) { _stateName = std::move(stateName); }

protected:
    Platform::Event<Platform::Animator&>& EntryEvent(Platform::Animator& animator) override {
        return animator.OnStateEnter(_stateName);
    }

private:
    std::string _stateName;
};

}  // namespace Crushline
