/*
 * Opens an SDL2 window with an OpenGL context and turns SDL's event queue into calls on an
 * InputState. Open starts the video subsystem, then creates the window and the context, and leaves
 * them to an Impl whose destructor releases them. A frame then runs PumpEvents, which queues input
 * in y-up drawable pixels and refreshes the screen size, and Present, which swaps the buffers at
 * the interval Open picked. HasDisplay is a separate probe that leaves no subsystem started behind
 * it. The quit flag, the controller and its stick must outlast a single pump, so they live in
 * Impl.
 */
#include "platform/window/Window.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform {
namespace {

// Leaves the context in ctx and returns true, or returns false with ctx null once both attempts
// have failed.
bool CreateContext(SDL_Window* w, SDL_GLContext& ctx) {
    // Desktop GL 3.3 core first; phones and some drivers only give GLES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    ctx = SDL_GL_CreateContext(w);
    if (ctx) return true;
    // Attributes stay set in SDL between calls, so the second attempt overwrites all three; a
    // minor version left at 3 would ask for OpenGL ES 3.3, which does not exist.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    ctx = SDL_GL_CreateContext(w);
    return ctx != nullptr;
}

}  // namespace

// Must be created only after the video subsystem has started, because its destructor stops that
// subsystem unconditionally.
struct Window::Impl {
    SDL_Window* Handle = nullptr;
    SDL_GLContext Context = nullptr;
    // Set by a quit or close event and not cleared again, so later pumps return false too.
    bool Quit = false;
    // The first game controller plugged in steers; its left stick is kept in -1..1, y up.
    SDL_GameController* Pad = nullptr;
    bool PadSystem = false;
    Vec2 Stick{0, 0};

    // Releases in reverse order of creation: the context goes before its window and the video
    // subsystem last. The null checks let it run on a half-built window, as when Open fails before
    // the context exists.
    ~Impl() {
        if (Pad) SDL_GameControllerClose(Pad);
        if (PadSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (Context) SDL_GL_DeleteContext(Context);
        if (Handle) SDL_DestroyWindow(Handle);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window points to drawable pixels, with y turned to grow upwards.
    Vec2 ToPixels(int x, int y) const {
        // Window and drawable sizes differ on high-DPI screens. With a 540x960 window and a
        // 1080x1920 drawable both factors are 2, so the point (100, 200) becomes (200, 1920 -
        // 400), that is (200, 1520). A window size of zero divides by 1 instead.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(Handle, &ww, &wh);
        SDL_GL_GetDrawableSize(Handle, &dw, &dh);
        float sx = float(dw) / float(ww > 0 ? ww : 1), sy = float(dh) / float(wh > 0 ? wh : 1);
        return {float(x) * sx, float(dh) - float(y) * sy};
    }
    // SDL gives finger positions as fractions of the window, so the drawable size alone scales
    // them: (0.25, 0.25) on a 1080x1920 drawable gives (270, 1440).
    Vec2 FingerToPixels(float nx, float ny) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(Handle, &dw, &dh);
        return {nx * float(dw), (1.f - ny) * float(dh)};
    }
};

bool Window::HasDisplay(std::string& why) {
    // Neither an X nor a Wayland session and no driver chosen: nothing to ask SDL (whose Wayland
    // probe would also print to standard error).
    const auto set = [](const char* name) {
        // A variable that exists but is empty counts as not set.
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Copied while the subsystem still runs, since it is compared after the quit. A null name
    // becomes an empty string because std::string cannot be built from null.
    const std::string driverName = driver ? driver : "";
    // SDL counts the starts of a subsystem, so this undoes only the start above and leaves the one
    // held by an open window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driverName == "offscreen" || driverName == "dummy") {
        why = "SDL found only its '" + driverName + "' video driver";
        return false;
    }
    return true;
}

// On failure, kind and error are filled in and null is returned; on success error is left
// untouched. The order matters: hints go before the video start, framebuffer attributes before the
// window, and the swap interval after a context is current.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, WindowError& kind, std::string& error) {
    kind = WindowError::None;
    // Override priority beats an SDL_VIDEODRIVER set in the environment, which a plain SDL_SetHint
    // would not.
    if (options.Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The program handles SIGINT itself (finish the frame, save, exit); SDL must not take it over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL can synthesise touches from the mouse and mouse events from touches; with both off, one
    // press is not queued twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        kind = WindowError::NoDisplay;
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen or dummy driver: no window anyone could see.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if (!options.Offscreen && (driverName == "offscreen" || driverName == "dummy")) {
        // No Impl exists yet to stop the subsystem, so this return has to. Once it exists,
        // returning null destroys w and the Impl destructor cleans up.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        kind = WindowError::NoDisplay;
        error = "SDL found only its '" + driverName + "' video driver";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->_impl = std::make_unique<Impl>();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->_impl->Handle = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Width, options.Height, flags);
    if (!w->_impl->Handle) {
        kind = WindowError::NoGl;
        // The text is built before w is destroyed, so the SDL calls made during cleanup cannot
        // replace the error.
        error = std::string("cannot create an OpenGL window: ") + SDL_GetError();
        return nullptr;
    }
    if (!CreateContext(w->_impl->Handle, w->_impl->Context)) {
        kind = WindowError::NoGl;
        error = std::string("cannot create an OpenGL 3.3 core or OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_impl->Handle, w->_impl->Context);
    // Controllers are optional: without the subsystem the keys and the pointer still steer.
    if (!options.Offscreen) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            w->_impl->PadSystem = true;
        else
            Log::Warning("Window: game controllers are not available: {}", SDL_GetError());
    }
    // Adaptive sync first, then plain sync; without either the frame cap alone paces the loop.
    if (options.VSync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.VSync) SDL_GL_SetSwapInterval(0);
    return w;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

bool Window::PumpEvents(InputState& input) {
    Impl& m = *_impl;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m.Quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.Quit = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input.QueueFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    input.QueueFocus(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
                PointerButton button =
                    e.button.button == SDL_BUTTON_LEFT ? PointerButton::Primary : PointerButton::Secondary;
                // Middle and extra buttons leave here, so the Secondary chosen above survives only
                // for the right button.
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
                Vec2 p = m.ToPixels(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.QueuePointerDown(p, button);
                else
                    input.QueuePointerUp(p, button);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueuePointerMove(m.ToPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.QueueTouchDown(int64_t(e.tfinger.fingerId), m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.QueueTouchMove(int64_t(e.tfinger.fingerId), m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.QueueTouchUp(int64_t(e.tfinger.fingerId), m.FingerToPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // SDL repeats the down event while a key is held; dropping the repeats gives one
                // down for each press.
                if (e.key.repeat) break;
                input.QueueKeyDown(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.QueueKeyUp(KeyName(e.key.keysym.sym));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, which is a device index, while removal and axis events
                // carry an instance id. A failed open leaves Pad null, so the next added device is
                // tried.
                if (!m.Pad) m.Pad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (m.Pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m.Pad)) == e.cdevice.which) {
                    SDL_GameControllerClose(m.Pad);
                    m.Pad = nullptr;
                    m.Stick = {0, 0};
                    // The lost controller sends no more axis events, so its last deflection would
                    // stay in force without this centred stick.
                    input.QueueGamepadStick(m.Stick);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (!m.Pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m.Pad)) != e.caxis.which) break;
                // Raw values run from -32768 to 32767, so the lowest would give about -1.00003
                // without the clamp.
                const float value = std::max(-1.f, float(e.caxis.value) / 32767.f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    m.Stick.x = value;
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    m.Stick.y = -value;  // SDL's y grows downwards
                else
                    break;
                // An event carries one axis; the other comes from the kept Stick, so the pair is
                // queued whole.
                input.QueueGamepadStick(m.Stick);
                break;
            }
            default:
                break;
        }
    }
    // Read after the queue is drained, so a resize handled in this pump already counts.
    Vec2Int size = DrawableSize();
    input.SetScreenSize({float(size.x), float(size.y)});
    return !m.Quit;
}

void Window::Present() {
    SDL_GL_SwapWindow(_impl->Handle);
}

Vec2Int Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->Handle, &w, &h);
    return {w, h};
}

int Window::DisplayRefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_impl->Handle);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// The listed keys get fixed words, since SDL names punctuation by its bare symbol, such as "-" for
// Minus.
std::string Window::KeyName(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_BACKQUOTE:
            return "Backquote";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_MINUS:
            return "Minus";
        case SDLK_EQUALS:
            return "Equals";
        case SDLK_COMMA:
            return "Comma";
        case SDLK_PERIOD:
            return "Period";
        case SDLK_SLASH:
            return "Slash";
        default:
            break;
    }
    // SDL's own names ("F1", "A", "Left Shift") without spaces.
    std::string name = SDL_GetKeyName(SDL_Keycode(sdlKeycode));
    // "Left Shift" becomes "LeftShift"; a key SDL has no name for gives an empty string.
    std::erase(name, ' ');
    // The cast matters because toupper is undefined for the negative values a plain char can hold.
    if (name.size() == 1) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace Platform
