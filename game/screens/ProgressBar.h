// ProgressBar: the level's kill share on the gameplay screen, a filled bar with reward stars along
// it. SetFill raises OnUpdateValue with the target value at once, so stars open when the target is
// set, not when the fill animation reaches them.
#pragma once

#include "core/ui/UiFader.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

#include <span>
#include <vector>

namespace Crushline {

class ProgressReward;
class StarProgressBar;

class ProgressBar : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Seconds of an animated fill change.
    static constexpr float FillSeconds = 0.3f;

    /// Raised by every SetFill with the new (target) fill value.
    Platform::Event<float> OnUpdateValue;

    /// Binds every star to this bar and closes it at once. Called once by the gameplay page.
    void Init();
    /// Shows `value` (0..1) at once or over FillSeconds, then raises OnUpdateValue(value) at once.
    void SetFill(float value, bool isInst);
    /// Gives star i reward i and closes every star at once. Throws when there are fewer rewards
    /// than stars (an authoring fault); further rewards are not used.
    void SetRewards(std::span<const Platform::Ref<ProgressReward>> rewards);

    /// Fades the whole bar (null when not authored).
    [[nodiscard]] Core::UI::UiFader* Fader() const { return _fader.Get(); }
    [[nodiscard]] Platform::Image* Fill() const { return _fill.Get(); }
    [[nodiscard]] const std::vector<Platform::Ref<StarProgressBar>>& Stars() const { return _stars; }

    /// Tests and code-built screens.
    void EditorSetup(Platform::Ref<Platform::Image> fill, std::vector<Platform::Ref<StarProgressBar>> stars,
                     Platform::Ref<Core::UI::UiFader> fader);

private:
    Platform::Ref<Platform::Image> _fill;
    std::vector<Platform::Ref<StarProgressBar>> _stars;
    Platform::Ref<Core::UI::UiFader> _fader;
};

}  // namespace Crushline
