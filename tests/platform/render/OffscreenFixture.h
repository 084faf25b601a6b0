// A test fixture that renders: an offscreen window (SDL's offscreen driver with Mesa, no display)
// whose GL context drives a fresh engine's RenderService, and a loader for the render test scene.
#pragma once

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/render/RenderService.h"
#include "platform/window/Window.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SystemLeakGuard.h"

#include <memory>
#include <string>

namespace Testing {

class OffscreenFixture : public EngineTest {
protected:
    SystemLeakGuard _driverAllocations;  // made first, so it covers the engine's GL teardown too

    void SetUp() override {
        Platform::WindowOptions options;
        options.Offscreen = true;
        options.VSync = false;
        Platform::WindowError kind = Platform::WindowError::None;
        std::string error;
        _window = Platform::Window::Open(options, kind, error);
        ASSERT_TRUE(_window) << "no offscreen OpenGL: " << error;
        ASSERT_TRUE(Platform::RenderService::Instance().StartGpu(error)) << error;
        _window->PumpEvents(Engine().Input());
        Platform::RenderService::Instance().SetFramebufferSize(_window->DrawableSize());
    }
    void TearDown() override {
        if (auto* r = Platform::RenderService::Find()) r->StopGpu();
        Platform::ContentRoot::ResetDir();
    }
    ~OffscreenFixture() override {
        // The engine (and its renderer) goes before the window, whose context it would need.
        if (auto* r = Platform::RenderService::Find()) r->StopGpu();
    }

    /// Fills the active scene from tests/data/render/scenes/RenderTestScene.json.
    void LoadTestScene() {
        Platform::ContentRoot::SetDir(std::string(CRUSHLINE_TEST_DATA_DIR) + "/render");
        Platform::SceneBuilder builder(Engine().ActiveScene(),
                                       Platform::ContentDocument::Read("scenes/RenderTestScene.json"));
        builder.Finish();
    }

    /// Runs one frame and reads what it drew.
    Platform::PixelImage RenderFrame() {
        StepFrames(1);
        return Platform::RenderService::Instance().ReadPixels();
    }

private:
    std::unique_ptr<Platform::Window> _window;
};

}  // namespace Testing
