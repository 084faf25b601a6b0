// WindowRun: the frame loops that draw — the desktop window (paced by the display, capped by the
// target frame rate) and the offscreen screenshot run (fixed frame length, no display needed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {
class Engine;
class InputState;
}  // namespace Platform

namespace Crushline::App {

struct WindowRunOptions {
    /// Stop after this many frames; -1 runs until the window closes.
    int64_t Frames = -1;
    /// Render offscreen and write frame `AtFrame` (1 = the first frame) to this PNG, then stop.
    std::string ScreenshotFile;
    int64_t AtFrame = 1;
    /// Frame length of the screenshot run (it is reproducible like a headless run).
    float FrameSeconds = 1.f / 60.f;
    /// Queues scripted or driven input for a frame (its number) after the device's events (empty: none).
    std::function<void(int64_t frame, Platform::InputState& input)> QueueInput;
    /// Step the window's frames by FrameSeconds instead of the time that passed (a recorded run).
    bool FixedFrames = false;
    /// Polled before each frame: a non-empty text is a failure (a boot that failed), shown on the
    /// screen from then on; the run then ends with exit code 1.
    std::function<std::string()> Failure;
};

/// What RunWindow returns, without a word, when there is no display for a window (not for a
/// screenshot, which needs none): the caller chooses what to do instead.
constexpr int NoDisplayExitCode = 3;

/// Runs `engine` in a window, or offscreen for a screenshot. `stopRequested` is polled between
/// frames (signals). Returns the exit code: NoDisplayExitCode when there is no display; 1 with one
/// clear line on standard error when there is no usable OpenGL, or when the run failed (see Failure).
int RunWindow(Platform::Engine& engine, const WindowRunOptions& options, const std::function<bool()>& stopRequested);

}  // namespace Crushline::App
