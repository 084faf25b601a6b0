/*
 * Blinks the full mark by fading its material up to half alpha and back to zero, ignoring calls
 * that come while _isPlaying is set.
 */
#include "game/loot/CollectableFullIndicator.h"

#include "platform/tween/MaterialTweens.h"
#include "platform/tween/Tweens.h"

PLATFORM_REGISTER_TYPE(Crushline::CollectableFullIndicator);

namespace Crushline {

void CollectableFullIndicator::TryPlay() {
    if (_isPlaying) return;
    _isPlaying = true;
    _sequence = Platform::Tweens::NewSequence();
    // Without a renderer or material the sequence holds just the callback that clears _isPlaying.
    if (Platform::MeshRenderer* renderer = _indicatorRenderer.Get(); renderer && renderer->MaterialCount() > 0) {
        Platform::Material& material = renderer->GetMaterial();
        _sequence.Append(Platform::Tweens::Fade(material, 0.5f, _fadeDuration).SetEase(Platform::Ease::InOutSine));
        _sequence.Append(Platform::Tweens::Fade(material, 0.f, _fadeDuration).SetEase(Platform::Ease::InOutSine));
    }
    // The callback is part of the repeated sequence: it runs at the end of every pass.
    _sequence.AppendCallback([this] { _isPlaying = false; });
    _sequence.SetLoops(_loopCount, Platform::LoopType::Restart);
}

void CollectableFullIndicator::OnDestroy() {
    // The callback holds a bare this, so the sequence must not outlive the component.
    _sequence.Kill();
}

}  // namespace Crushline
