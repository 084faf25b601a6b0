// The headless test fixture: a fresh engine per test, frame stepping with a chosen frame length,
// and pointer and key input injected the way a device or the autoplay driver would.
#pragma once

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    Platform::Engine& Engine() { return *_engine; }
    /// Runs `count` frames of `frameSeconds` real seconds each.
    void StepFrames(int count = 1, float frameSeconds = 1.f / 60.f);
    /// Runs frames until `condition` holds or `maxFrames` have passed; returns whether it held.
    template <class F>
    bool StepUntil(F condition, int maxFrames = 600, float frameSeconds = 1.f / 60.f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            StepFrames(1, frameSeconds);
        }
        return condition();
    }

    // Input for the next frame (pixels, origin bottom-left).
    void PointerDown(Platform::Vec2 position);
    void PointerMove(Platform::Vec2 position);
    void PointerUp(Platform::Vec2 position);
    void SecondaryClick();
    void KeyPress(const std::string& key);

    Platform::LogCapture Log;

private:
    std::unique_ptr<Platform::Engine> _engine;
};

}  // namespace Testing
