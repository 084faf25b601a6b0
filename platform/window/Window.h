// Window: the SDL2 desktop backend — a resizable, high-DPI aware window with an OpenGL 3.3 core
// (or OpenGL ES 3.0) context, whose events feed the engine's InputState. With `Offscreen` it uses
// SDL's offscreen video driver (no display needed) for screenshots and rendering tests.
#pragma once

#include "platform/input/InputState.h"
#include "platform/math/MathTypes.h"

#include <memory>
#include <string>

namespace Platform {

struct WindowOptions {
    std::string Title = "Crushline";
    /// Size in screen points (portrait by default).
    int Width = 540;
    int Height = 960;
    /// Render without a display (hidden window of SDL's offscreen driver).
    bool Offscreen = false;
    /// Wait for the display's refresh when presenting.
    bool VSync = true;
};

/// Why a window could not be opened.
enum class WindowError { None, NoDisplay, NoGl };

class Window {
public:
    /// Opens the window and makes its GL context current; null with the reason when it cannot.
    /// Whether a visible window could be opened here (a display SDL can reach), without opening
    /// one; when not, `why` says what was found.
    [[nodiscard]] static bool HasDisplay(std::string& why);
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowOptions& options, WindowError& kind,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Moves the pending SDL events into `input` (pointer in pixels, origin bottom-left; fingers;
    /// keys by name; focus, minimise and restore) and keeps the input's screen size current. Returns
    /// false once the window was closed (Escape is a key for the game; signals are the program's).
    bool PumpEvents(InputState& input);
    /// Shows the drawn frame (waits for the display's refresh when VSync is on).
    void Present();
    /// The size of the drawable area in pixels (larger than the window size on high-DPI screens).
    [[nodiscard]] Vec2Int DrawableSize() const;
    /// The refresh rate of the window's display in Hz, or 0 when unknown.
    [[nodiscard]] int DisplayRefreshRate() const;

    /// The engine's name of an SDL key code: "Escape", "F1", "A", "Space", "Backquote", "Return".
    [[nodiscard]] static std::string KeyName(int sdlKeycode);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
