// InputState: the pointer and keyboard state of the current frame. Devices (the window backend)
// and drivers (tests, the autoplay driver) queue events; the frame samples them at its start.
// Positions are pixels with the origin at the bottom-left of the window.
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class PointerButton { Primary, Secondary };

/// Where a finger is in its touch this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen (pixels, origin bottom-left). Ended touches are listed for the frame they end in.
struct Touch {
    int64_t Id = 0;
    Vec2 Position{0, 0};
    TouchPhase Phase = TouchPhase::Began;
};

class InputState {
public:
    // ---- queued by devices and drivers; take effect at the next sample ----
    void QueuePointerDown(Vec2 position, PointerButton button = PointerButton::Primary);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position, PointerButton button = PointerButton::Primary);
    /// A key by name ("Escape", "F1", "A", "Space", "Backquote").
    void QueueKeyDown(std::string_view keyName);
    void QueueKeyUp(std::string_view keyName);
    /// A finger by its device id. The first finger down (while no finger is the pointer) drives the
    /// primary pointer; further fingers count only while multi-touch is on.
    void QueueTouchDown(int64_t fingerId, Vec2 position);
    void QueueTouchMove(int64_t fingerId, Vec2 position);
    void QueueTouchUp(int64_t fingerId, Vec2 position);
    /// A game controller's left stick: x right, y up, each -1..1 (the last value queued holds).
    void QueueGamepadStick(Vec2 stick);

    /// The window gained (true) or lost (false) the player's attention: focus, minimise, restore.
    void QueueFocus(bool focused);

    /// Applies the queued events: the frame's went-down/went-up flags are set from them.
    void Sample();

    // ---- read by the game during the frame ----
    /// The primary pointer went down / is held / went up this frame.
    [[nodiscard]] bool PointerWentDown() const { return _wentDown; }
    [[nodiscard]] bool PointerHeld() const { return _held; }
    [[nodiscard]] bool PointerWentUp() const { return _wentUp; }
    [[nodiscard]] Vec2 PointerPosition() const { return _position; }
    [[nodiscard]] bool SecondaryWentDown() const { return _secondaryWentDown; }
    [[nodiscard]] bool SecondaryHeld() const { return _secondaryHeld; }
    [[nodiscard]] bool KeyWentDown(std::string_view keyName) const;
    [[nodiscard]] bool KeyHeld(std::string_view keyName) const;
    [[nodiscard]] const std::vector<std::string>& KeysWentDown() const { return _keysDown; }
    /// The left stick of the game controller in use ((0, 0) without one); no dead zone applied.
    [[nodiscard]] Vec2 GamepadStick() const { return _gamepadStick; }

    /// False from a sampled loss of focus until focus comes back (true without a window).
    [[nodiscard]] bool HasFocus() const { return _hasFocus; }
    /// Focus was lost / came back this frame (both false when it ended where it began).
    [[nodiscard]] bool FocusLost() const { return _focusLost; }
    [[nodiscard]] bool FocusGained() const { return _focusGained; }

    /// The fingers of this frame: only the pointer's finger with multi-touch off, every finger with it on.
    [[nodiscard]] const std::vector<Touch>& Touches() const { return _touches; }

    /// With multi-touch off only the first finger counts as the pointer.
    [[nodiscard]] bool MultiTouch() const { return _multiTouch; }
    void SetMultiTouch(bool on) { _multiTouch = on; }

    /// Window size in pixels, set by the window backend (the headless default is 540 x 960).
    [[nodiscard]] Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }

private:
    struct Queued {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Stick, Focus } Type;
        Vec2 Position{};
        PointerButton Button = PointerButton::Primary;
        std::string Key;
        int64_t Finger = 0;
        bool Focused = true;
    };
    void ApplyTouch(const Queued& e);
    [[nodiscard]] Touch* FindTouch(int64_t id);
    std::vector<Queued> _queue;
    bool _wentDown = false, _held = false, _wentUp = false;
    bool _secondaryWentDown = false, _secondaryHeld = false;
    Vec2 _position{0, 0};
    Vec2 _gamepadStick{0, 0};
    std::vector<std::string> _keysDown;
    std::vector<std::string> _keysHeld;
    bool _multiTouch = false;
    bool _hasFocus = true, _focusLost = false, _focusGained = false;
    std::vector<Touch> _touches;
    std::optional<int64_t> _pointerFinger;
    Vec2 _screenSize{540, 960};
};

}  // namespace Platform
