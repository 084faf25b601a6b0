// TestLevelProgression: the debug fill of the progress bar. Set() moves only the bar (the kill
// counters stay), so stars whose thresholds it reaches open and claim as they would from kills.
#pragma once

#include "game/screens/ProgressBar.h"
#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"

namespace Crushline {

struct TestLevelProgression {
    /// The fill value the debug buttons apply.
    float Progress = 0.f;
    /// The bar it moves; given by the level progression when it finds the bar.
    Platform::Ref<ProgressBar> Bar;

    /// Animates the bar to Progress; nothing without a bar.
    void Set() const {
        if (ProgressBar* bar = Bar.Get()) bar->SetFill(Progress, false);
    }

    static void Reflect(Platform::TypeBuilder& b) { b.Field("Progress", &TestLevelProgression::Progress); }
};

}  // namespace Crushline
