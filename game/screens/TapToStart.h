// TapToStart: the start screen shown when a level is ready: the level caption, a full-screen tap
// area (StartLevelPointer) and a hint that pulses while the screen is up.
#pragma once

#include "core/ui/SetActivePage.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace Crushline {

class TapToStart : public Core::UI::SetActivePage {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Scale of the hint at the top of its pulse, and the seconds of one way of the pulse.
    static constexpr float PulseScale = 1.08f;
    static constexpr float PulseSeconds = 0.6f;

    /// Shows the page, then sets the caption to "LEVEL {0}" with the saved level + 1, and starts the
    /// hint's pulse.
    void Show(bool isInst) override;
    /// Hides the page and stops the pulse (the hint back at rest scale).
    void Hide(bool isInst) override;

private:
    void StopPulse();

    Platform::Ref<Platform::Text> _level;
    Platform::Ref<Platform::UiRect> _pulse;
};

}  // namespace Crushline
