/*
 * Draws an engine's frames, either to a desktop window until something ends the run or offscreen
 * up to one chosen frame that is saved as a PNG, and turns the outcome into an exit code.
 * RunWindow opens the window, starts the renderer on its OpenGL context and hands both to one of
 * two loops. Each loop turn pumps events, queues extra input, sets the framebuffer size, draws a
 * failure band if there is one, then runs the engine frame; the renderer is a singleton that all
 * steps share. The GPU side must stop before the window goes, also when a loop throws.
 */
#include "app/WindowRun.h"

#include "app/FrameWorkLog.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/RenderService.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace Crushline::App {
namespace {

using Clock = std::chrono::steady_clock;

// Returns 1 so that a caller can print the line and leave with the failing exit code in one
// statement.
int Fail(const std::string& line) {
    std::cerr << "crushline: " << line << "\n";
    return 1;
}

// Shows a failure on the screen for this frame: a dark band with the error, wrapped to the width.
// Returns whether there is one.
bool ShowFailure(const WindowRunOptions& options, Platform::Vec2Int size) {
    if (!options.Failure) return false;
    const std::string error = options.Failure();
    if (error.empty()) return false;
    auto& renderer = Platform::RenderService::Instance();
    // Text is a fortieth of the screen height but at least 14 pixels: 1080 rows give 27.
    const float height = std::max(14.f, static_cast<float>(size.y) / 40.f);
    // Takes a glyph as 0.62 of its height wide: at 1920 x 1080 that is 1920 / 16.74, so 114 bytes
    // a line. The minimum of 10 also keeps the step of the wrapping loop above zero when the width
    // is tiny or zero.
    const size_t perLine = std::max<size_t>(10, static_cast<size_t>(static_cast<float>(size.x) / (height * 0.62f)));
    std::vector<std::string> lines{"Boot failed:"};
    for (size_t at = 0; at < error.size(); at += perLine) lines.push_back(error.substr(at, perLine));
    const float lineStep = height * 1.5f;
    const float top = static_cast<float>(size.y) * 0.6f;
    // Later lines have smaller y, so the band starts one step below the last line and ends one
    // step above the first. With two lines at 1080 rows the text sits at 648 and 607.5, and the
    // band spans 567 to 688.5.
    renderer.DrawScreenQuad({0.f, top - lineStep * static_cast<float>(lines.size()), static_cast<float>(size.x),
                             lineStep * static_cast<float>(lines.size() + 1)},
                            {0.1f, 0.f, 0.f, 0.9f});
    for (size_t i = 0; i < lines.size(); ++i)
        renderer.DrawScreenText(lines[i], {height, top - lineStep * static_cast<float>(i)}, height,
                                {1.f, 0.35f, 0.3f, 1.f});
    return true;
}

int RunScreenshot(Platform::Engine& engine, Platform::Window& window, const WindowRunOptions& options,
                  const std::function<bool()>& stopRequested) {
    auto& renderer = Platform::RenderService::Instance();
    for (int64_t frame = 1; frame <= options.AtFrame; ++frame) {
        window.PumpEvents(engine.Input());
        // The number passed is the engine's own frame count, not this loop's counter.
        if (options.QueueInput) options.QueueInput(Platform::Time::FrameCount(), engine.Input());
        if (stopRequested()) return Fail("stopped before frame " + std::to_string(options.AtFrame));
        renderer.SetFramebufferSize(window.DrawableSize());
        (void)ShowFailure(options, window.DrawableSize());
        engine.RunFrame(options.FrameSeconds);
    }
    // Read after the last turn, so the image holds frame AtFrame.
    Platform::PixelImage image = renderer.ReadPixels();
    if (!image.SavePng(options.ScreenshotFile)) return Fail("cannot write the screenshot " + options.ScreenshotFile);
    Platform::Log::Info("frame {} written to {} ({} x {})", options.AtFrame, options.ScreenshotFile, image.Width,
                        image.Height);
    // Checked after saving, so a failed boot still leaves a picture showing the error, though the
    // exit code is 1.
    if (options.Failure && !options.Failure().empty()) return Fail("boot failed: " + options.Failure());
    return 0;
}

int RunInteractive(Platform::Engine& engine, Platform::Window& window, const WindowRunOptions& options,
                   const std::function<bool()>& stopRequested) {
    auto& renderer = Platform::RenderService::Instance();
    Clock::time_point last = Clock::now();
    int64_t frames = 0;
    bool failed = false;
    // Reported when this function is left, whichever way the loop ends.
    FrameWorkLog work(std::cout);
    Platform::Log::Info("window open: {} x {} pixels, display {} Hz", window.DrawableSize().x, window.DrawableSize().y,
                        window.DisplayRefreshRate());
    // A negative Frames sets no limit; 0 ends the run before the first frame.
    while (options.Frames < 0 || frames < options.Frames) {
        // PumpEvents stands first so that it runs on each turn, whatever the other conditions say.
        // A restart request leaves the loop just as a quit does.
        if (!window.PumpEvents(engine.Input()) || stopRequested() || engine.QuitRequested() ||
            engine.RestartRequested())
            break;
        if (options.QueueInput) options.QueueInput(Platform::Time::FrameCount(), engine.Input());
        Clock::time_point start = Clock::now();
        // Measured from start to start, so the previous turn's present and sleep are part of the
        // step.
        float delta = std::chrono::duration<float>(start - last).count();
        last = start;
        renderer.SetFramebufferSize(window.DrawableSize());
        // ShowFailure must stay on the left of the ||: on the right it would be skipped once
        // failed is true, and the band would vanish after one frame.
        failed = ShowFailure(options, window.DrawableSize()) || failed;
        // The first frame has no predecessor to measure from, so it takes 1/60 s unless the frames
        // are fixed.
        engine.RunFrame(options.FixedFrames ? options.FrameSeconds : frames == 0 ? 1.f / 60.f : delta);
        const Clock::time_point presenting = Clock::now();
        window.Present();  // paced by the display when vertical sync is on
        ++frames;
        const Clock::time_point end = Clock::now();
        // The whole frame, the renderer's CPU time and the present, in milliseconds. The first
        // includes the present but not the cap's sleep below.
        work.Add({std::chrono::duration<float, std::milli>(end - start).count(), renderer.Stats().CpuMilliseconds,
                  std::chrono::duration<float, std::milli>(end - presenting).count()});
        // The target frame rate caps the loop on displays faster than it (or without vertical sync).
        if (int target = Platform::Time::TargetFrameRate(); target > 0) {
            // Counted from the frame's start, so work uses up part of the wait: at a target of 30,
            // 20 ms of work leaves about 13.3 ms to sleep. A frame already late does not sleep.
            auto next =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(next);
        }
    }
    Platform::Log::Info("window closed after {} frames", frames);
    work.Report();
    return failed ? Fail("boot failed: " + options.Failure()) : 0;
}

}  // namespace

int RunWindow(Platform::Engine& engine, const WindowRunOptions& options, const std::function<bool()>& stopRequested) {
    const bool screenshot = !options.ScreenshotFile.empty();
    Platform::WindowOptions windowOptions;
    windowOptions.Offscreen = screenshot;
    windowOptions.VSync = !screenshot;
    Platform::WindowError kind = Platform::WindowError::None;
    std::string error;
    std::unique_ptr<Platform::Window> window = Platform::Window::Open(windowOptions, kind, error);
    if (!window) {
        // Tested before the display case, so a screenshot run never returns NoDisplayExitCode.
        if (screenshot)
            return Fail("--screenshot needs OpenGL 3.3 or OpenGL ES 3.0 offscreen, which is not available: " + error);
        if (kind == Platform::WindowError::NoDisplay) {
            Platform::Log::Debug("no display: {}", error);
            return NoDisplayExitCode;
        }
        return Fail(error + "; run with --headless to play without a window");
    }
    auto& renderer = Platform::RenderService::Instance();
    if (!renderer.StartGpu(error)) return Fail("cannot draw with this OpenGL context: " + error);
    renderer.SetFramebufferSize(window->DrawableSize());
    int code = 1;
    try {
        code = screenshot ? RunScreenshot(engine, *window, options, stopRequested)
                          : RunInteractive(engine, *window, options, stopRequested);
    } catch (...) {
        // Unwinding destroys the window after this handler, which keeps the same order as the
        // normal path.
        renderer.StopGpu();
        throw;
    }
    // GPU objects go while their context still exists; the window (and context) go next.
    renderer.StopGpu();
    return code;
}

}  // namespace Crushline::App
