// Joystick: the on-screen stick that steers the vehicle. The base appears where a permitted touch
// first lands, the knob follows the finger within a circle around it, and the knob's offset is
// published as InputValue (length at most 1). A touch is permitted when it began on an
// AllowJoystick area or after ForceEnable (the tap that starts a level). On desktops the arrow
// keys, WASD and a game controller's left stick give the same InputValue while no touch steers.
#pragma once

#include "core/input/TouchData.h"

#include "platform/loop/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace Crushline {

class Joystick : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The steering input: knob offset from the base over the clamp radius while a permitted touch
    /// is held, else the desktop steering (keys or stick), else (0, 0). Length at most 1; +y is up
    /// the screen, which the vehicle lays on the ground as +Z.
    [[nodiscard]] Platform::Vec2 InputValue() const { return _isActive ? _inputValue : _desktopValue; }
    /// True while a permitted touch is held.
    [[nodiscard]] bool IsActive() const { return _isActive; }
    /// The page manager's flag that the current touch began on a locking UI element.
    [[nodiscard]] bool IsLock() const;
    /// True while keys or a stick steer (no touch needed). The car counts this as a held touch.
    [[nodiscard]] bool IsDesktopSteering() const { return _isDesktopSteering; }

    /// Lets the touch going on now drive the joystick even though it did not begin on the
    /// permitted area; cleared on release.
    void ForceEnable() { _isForceEnable = true; }

    /// Desktop steering began / ended (the car starts and stops its shaker on these, as on a touch).
    Platform::Event<> OnDesktopSteeringStarted;
    Platform::Event<> OnDesktopSteeringStopped;

    /// Radius of the knob's circle in canvas units (the root canvas's reference units).
    [[nodiscard]] float ClampRadius() const { return _clampRadius; }
    /// Where the current touch placed the base, in canvas units.
    [[nodiscard]] Platform::Vec2 FirstTouchPosition() const { return _firstTouchPosition; }

    /// Authoring and tests: the camera, knob, base and radius.
    void EditorSetup(Platform::Camera* camera, Platform::UiRect* handler, Platform::UiRect* visual, float clampRadius);

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TouchHold(const Core::TouchData& touchData);
    void TouchReleased(const Core::TouchData& touchData);
    /// The pointer's point on the plane one unit in front of the camera; the zero vector on a miss.
    [[nodiscard]] Platform::Vec3 GetTouchPosition() const;
    [[nodiscard]] static Platform::Vec3 GetTouchPosition(const Platform::Camera& camera);
    /// The camera that turns the pointer into a world point: the authored one, else the camera of
    /// the canvas the base is drawn on, else the main camera.
    [[nodiscard]] Platform::Camera* ViewCamera() const;
    /// A rectangle's root canvas as screen pixels see it: canvas units = (pixels - Origin) / Scale.
    /// Worked out once per touch and rectangle (each look-up climbs the whole hierarchy).
    struct CanvasSpace {
        bool HasRoot = false;
        float Scale = 1.f;
        Platform::Vec2 Origin{0, 0};
    };
    [[nodiscard]] static CanvasSpace SpaceOf(const Platform::UiRect& rect);
    [[nodiscard]] static Platform::Vec2 CanvasPoint(Platform::Vec3 worldPoint, const Platform::UiRect& rect,
                                                    const Platform::Camera& camera, const CanvasSpace& space);
    /// Places the rectangle's pivot at the canvas point; returns the canvas point it now stands on.
    static Platform::Vec2 PlaceAt(Platform::UiRect& rect, Platform::Vec2 canvasPoint, const CanvasSpace& space);
    void SetDesktopValue(Platform::Vec2 value);

    Platform::Ref<Platform::Camera> _camera;
    Platform::Ref<Platform::UiRect> _handler;
    Platform::Ref<Platform::UiRect> _visual;
    float _clampRadius = 1.f;
    Platform::Vec2 _firstTouchPosition{0, 0};
    bool _isForceEnable = false;
    Platform::Vec2 _inputValue{0, 0};
    bool _isActive = false;
    Platform::Vec2 _desktopValue{0, 0};
    bool _isDesktopSteering = false;
    bool _subscribed = false;
};

}  // namespace Crushline
