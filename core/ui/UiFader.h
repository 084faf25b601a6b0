// UiFader: fades a canvas group's alpha between a shown and a hidden value, optionally activating
// and deactivating its scene object and switching the group's interactable flag. A new call always
// replaces the running fade (its completion never runs).
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/CanvasGroup.h"

namespace Core::UI {

class UiFader : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Raised when an animated fade ends, with the state it faded to.
    Platform::Event<bool> OnComplete;

    /// Fades in (isActive) or out; isInst sets the end state at once and raises nothing.
    /// Throws when there is no canvas group to fade (an authoring fault).
    void SetActive(bool isActive, bool isInst);
    /// Length of an animated fade in seconds.
    [[nodiscard]] float FadeDuration() const { return _fadeDuration; }
    [[nodiscard]] float ActiveFade() const { return _activeFade; }
    [[nodiscard]] float DisableFade() const { return _disableFade; }
    [[nodiscard]] Platform::CanvasGroup* Group() const { return _canvasGroup.Get(); }

    /// Authoring and tests.
    void EditorSetup(float activeFade, float disableFade, float fadeDuration, bool isUseSetActive,
                     bool isChangeInteractable);

private:
    float _activeFade = 1.f;
    float _disableFade = 0.f;
    float _fadeDuration = 0.15f;
    bool _isUseSetActive = true;
    bool _isChangeInteractable = true;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
};

}  // namespace Core::UI
