/*
 * Fades a canvas group towards one of two alpha values and keeps the object's active state in
 * step. SetActive does all the work: it drops the running fade, then either applies the end state
 * at once or starts a tween whose completion finishes the job and raises OnComplete.
 */
#include "core/ui/UiFader.h"

#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::UiFader);

namespace Core::UI {

void UiFader::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_activeFade", &UiFader::_activeFade)
        .Field("_disableFade", &UiFader::_disableFade)
        .Field("_fadeDuration", &UiFader::_fadeDuration)
        .Field("_isUseSetActive", &UiFader::_isUseSetActive)
        .Field("_isChangeInteractable", &UiFader::_isChangeInteractable)
        .Field("_canvasGroup", &UiFader::_canvasGroup);
}

void UiFader::EditorSetup(float activeFade, float disableFade, float fadeDuration, bool isUseSetActive,
                          bool isChangeInteractable) {
    _activeFade = activeFade;
    _disableFade = disableFade;
    _fadeDuration = fadeDuration;
    _isUseSetActive = isUseSetActive;
    _isChangeInteractable = isChangeInteractable;
}

void UiFader::SetActive(bool isActive, bool isInst) {
    // Looked up on first use, and only when no group was authored, so a fader added at run time,
    // as Popup::Init does, needs no setup.
    if (!_canvasGroup) _canvasGroup = GetComponent<Platform::CanvasGroup>();
    Platform::CanvasGroup* group = _canvasGroup.Get();
    if (!group) throw std::runtime_error("UiFader: no CanvasGroup on " + GetObject().Path());
    (void)Platform::Tweens::Kill(*group);
    // Switches at the start of the fade, so a group fading out stops taking input at once.
    if (_isChangeInteractable) group->SetInteractable(isActive);
    const float target = isActive ? _activeFade : _disableFade;
    if (isInst) {
        if (_isUseSetActive) GetObject().SetActive(isActive);
        group->SetAlpha(target);
        return;
    }
    // Fading in activates the object before the tween, so the fade can be seen; fading out
    // deactivates it only in the completion, with the defaults 0.15 seconds later.
    if (isActive && _isUseSetActive) GetObject().SetActive(true);
    Platform::Tweens::Fade(*group, target, _fadeDuration)
        .SetEase(isActive ? Platform::Ease::OutSine : Platform::Ease::InSine)
        .OnComplete([self = Platform::Ref<UiFader>(this), isActive] {
            UiFader* fader = self.Get();
            if (!fader) return;
            if (!isActive && fader->_isUseSetActive) fader->GetObject().SetActive(false);
            fader->OnComplete(isActive);
        });
}

}  // namespace Core::UI
