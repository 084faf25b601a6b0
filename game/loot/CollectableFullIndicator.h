// CollectableFullIndicator: the "cargo full" mark on the vehicle. TryPlay blinks its material's
// alpha a few times; a blink already running is not restarted.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Sequence.h"

namespace Crushline {

class CollectableFullIndicator : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_indicatorRenderer", &CollectableFullIndicator::_indicatorRenderer)
            .Field("_fadeDuration", &CollectableFullIndicator::_fadeDuration)
            .Field("_loopCount", &CollectableFullIndicator::_loopCount);
    }

    /// Blinks the mark _loopCount times (alpha to 0.5, then to 0, each over _fadeDuration) unless
    /// a blink is playing. Every pass ends by clearing the playing flag, so a new call is taken
    /// from the end of the first pass on.
    void TryPlay();

    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }

    void OnDestroy() override;

private:
    Platform::Ref<Platform::MeshRenderer> _indicatorRenderer;
    float _fadeDuration = 0.2f;
    int _loopCount = 2;
    Platform::Sequence _sequence;
    bool _isPlaying = false;
};

}  // namespace Crushline
