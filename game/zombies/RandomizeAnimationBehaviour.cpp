/*
 * Subscribes OnEnter to the event that the derived class picks through EntryEvent, and keeps the
 * animator it subscribed to apart from the configured one. Setup, OnEnable and OnDisable all go
 * through Subscribe and Unsubscribe, so at most one subscription is held.
 */
#include "game/zombies/RandomizeAnimationBehaviour.h"

#include "platform/log/Log.h"
#include "platform/loop/Random.h"

namespace Crushline {

void RandomizeAnimationBehaviour::Setup(Platform::Ref<Platform::Animator> animator, std::vector<std::string> animations,
                                        bool isSetRandomTimeOnFirstEntry, std::string nameParam) {
    // Must come before the fields change, so the old animator's event is released first.
    Unsubscribe();
    _animator = animator;
    _animations = std::move(animations);
    _isSetRandomTimeOnFirstEntry = isSetRandomTimeOnFirstEntry;
    _nameParam = std::move(nameParam);
    if (IsActiveAndEnabled()) Subscribe();
}

void RandomizeAnimationBehaviour::OnEnable() {
    Subscribe();
}

void RandomizeAnimationBehaviour::OnDisable() {
    Unsubscribe();
}

void RandomizeAnimationBehaviour::Subscribe() {
    Platform::Animator* animator = _animator.Get();
    // A second call while subscribed does nothing, so one entry never runs the handler twice.
    if (!animator || _subscribedTo) return;
    EntryEvent(*animator).Subscribe(this, &RandomizeAnimationBehaviour::OnEnter);
    _subscribedTo = _animator;
}

void RandomizeAnimationBehaviour::Unsubscribe() {
    if (Platform::Animator* animator = _subscribedTo.Get())
        EntryEvent(*animator).Unsubscribe(this, &RandomizeAnimationBehaviour::OnEnter);
    _subscribedTo = nullptr;
}

void RandomizeAnimationBehaviour::OnEnter(Platform::Animator& animator) {
    if (_animations.empty()) {
        if (!_warnedEmpty)
            Platform::Log::Warning("{0}: no animations to choose from; the variant is left as it is", Path());
        _warnedEmpty = true;
        // Returns before the first-entry flag is cleared, so a list filled later still gets its
        // random start.
        return;
    }
    // The index must stay below the list size: three names allow 0, 1 or 2.
    const int index = Platform::Random::Range(0, static_cast<int>(_animations.size()));
    animator.SetInt(_nameParam, index);
    if (!_isFirstEntry) return;
    _isFirstEntry = false;
    // The machine has one layer, so the variant starts on the layer its behaviour was entered on.
    if (_isSetRandomTimeOnFirstEntry) animator.Play(_animations[static_cast<size_t>(index)], Platform::Random::Value());
}

}  // namespace Crushline
