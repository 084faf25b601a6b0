/*
 * Produces steering values from two sources: touches, which move an on-screen knob around the
 * point first touched, and the gamepad stick or keys, polled every frame. The touch path runs from
 * the pointer through a plane before the camera into canvas units, is limited to a circle and ends
 * in _inputValue. The desktop path ends in _desktopValue and raises events when steering starts or
 * stops. The visual's active flag doubles as state: while it is hidden, the next hold event counts
 * as a new touch.
 */
#include "game/vehicle/Joystick.h"

#include "core/input/InputController.h"
#include "core/math/UiExtensions.h"
#include "core/math/Vector2Extensions.h"
#include "core/ui/UiManager.h"
#include "game/vehicle/AllowJoystick.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::Joystick);

namespace Crushline {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// A game controller's stick rests a little off centre: smaller deflections count as none.
constexpr float StickDeadZone = 0.2f;

// Arrow keys and WASD as one direction of length 1 (opposite keys cancel).
Vec2 KeyDirection(const Platform::InputState& input) {
    Vec2 d{0, 0};
    if (input.KeyHeld("Up") || input.KeyHeld("W")) d.y += 1;
    if (input.KeyHeld("Down") || input.KeyHeld("S")) d.y -= 1;
    if (input.KeyHeld("Right") || input.KeyHeld("D")) d.x += 1;
    if (input.KeyHeld("Left") || input.KeyHeld("A")) d.x -= 1;
    // Up and right together give (1, 1), shortened to about (0.71, 0.71), so a diagonal is no
    // faster than a straight push.
    return Platform::Normalize(d);
}

// The stick beyond its dead zone, rescaled so that the edge of the dead zone is 0 and full tilt 1.
Vec2 StickDirection(const Platform::InputState& input) {
    const Vec2 stick = input.GamepadStick();
    const float length = Platform::Length(stick);
    // Also keeps a resting stick, with length 0, away from the division below.
    if (length <= StickDeadZone) return {0, 0};
    // A deflection of 0.6 becomes 0.4 / 0.8 = 0.5. The limit matters for sticks that report more
    // than length 1 in the corners.
    const float scaled = std::min(1.f, (length - StickDeadZone) / (1.f - StickDeadZone));
    return stick * (scaled / length);
}

}  // namespace

void Joystick::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_camera", &Joystick::_camera)
        .Field("_handler", &Joystick::_handler)
        .Field("_visual", &Joystick::_visual)
        .Field("_clampRadius", &Joystick::_clampRadius);
}

// Without a UI manager the joystick counts as unlocked.
bool Joystick::IsLock() const {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    return ui && ui->IsLockedByUi();
}

void Joystick::EditorSetup(Platform::Camera* camera, Platform::UiRect* handler, Platform::UiRect* visual,
                           float clampRadius) {
    _camera = camera;
    _handler = handler;
    _visual = visual;
    _clampRadius = clampRadius;
}

void Joystick::OnStart() {
    if (Core::InputController* input = Core::InputController::Instance()) {
        input->OnTouchHold.Subscribe(this, &Joystick::TouchHold);
        input->OnTouchReleased.Subscribe(this, &Joystick::TouchReleased);
        _subscribed = true;
    }
    // Hidden at the start, so that the first touch places the joystick.
    if (Platform::UiRect* visual = _visual.Get()) visual->GetObject().SetActive(false);
}

void Joystick::OnDestroy() {
    if (!_subscribed) return;
    if (Core::InputController* input = Core::InputController::Instance()) {
        input->OnTouchHold.Unsubscribe(this, &Joystick::TouchHold);
        input->OnTouchReleased.Unsubscribe(this, &Joystick::TouchReleased);
    }
}

void Joystick::OnFrame() {
    const Platform::InputState& input = Platform::Engine::Current().Input();
    const Vec2 stick = StickDirection(input);
    // The stick wins over the keys whenever it is outside its dead zone; the two are not added.
    SetDesktopValue(Platform::Length(stick) > 0.f ? stick : KeyDirection(input));
}

void Joystick::OnDisable() {
    // A hidden joystick (the gameplay page gone) must not keep steering from a held key.
    SetDesktopValue({0, 0});
}

// Events fire only on the change between zero and non-zero, not on each new direction. Value and
// flag are stored first, so a listener that reads the joystick sees the new state.
void Joystick::SetDesktopValue(Vec2 value) {
    _desktopValue = value;
    const bool steering = Platform::Length(value) > 0.f;
    if (steering == _isDesktopSteering) return;
    _isDesktopSteering = steering;
    if (steering)
        OnDesktopSteeringStarted();
    else
        OnDesktopSteeringStopped();
}

// Tries the assigned camera, then the one of the visual's root canvas, then the main camera; the
// result may still be null.
Platform::Camera* Joystick::ViewCamera() const {
    if (Platform::Camera* camera = _camera.Get()) return camera;
    if (const Platform::UiRect* visual = _visual.Get())
        if (const Platform::Canvas* root = visual->RootCanvas())
            if (Platform::Camera* camera = root->GetCamera()) return camera;
    return Platform::Camera::Main();
}

Vec3 Joystick::GetTouchPosition() const {
    const Platform::Camera* camera = ViewCamera();
    return camera ? GetTouchPosition(*camera) : Vec3{0, 0, 0};
}

// Intersects the pointer's ray with a plane one unit in front of the camera and facing it. The
// zero vector stands for no hit.
Vec3 Joystick::GetTouchPosition(const Platform::Camera& camera) {
    const Platform::Transform& t = camera.GetTransform();
    const Vec3 forward = t.Forward();
    const Vec3 normal = -forward;
    const Vec3 onPlane = t.Position() + forward;
    const Platform::Ray ray = camera.ScreenPointToRay(Platform::Engine::Current().Input().PointerPosition());
    const float facing = Platform::Dot(normal, ray.Direction);
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::abs(facing) < 1e-6f) return {0, 0, 0};
    // For a ray from the camera's position with facing -0.5 this is -1 / -0.5 = 2 units along the
    // ray.
    const float distance = Platform::Dot(normal, onPlane - ray.Origin) / facing;
    if (distance < 0.f) return {0, 0, 0};
    return ray.GetPoint(distance);
}

Joystick::CanvasSpace Joystick::SpaceOf(const Platform::UiRect& rect) {
    const Platform::Canvas* root = rect.RootCanvas();
    if (!root) return {};
    return {true, root->ScaleFactor(), root->PixelArea().Min};
}

// Screen pixels of the world point as the canvas sees it, turned into canvas units.
Vec2 Joystick::CanvasPoint(Vec3 worldPoint, const Platform::UiRect& rect, const Platform::Camera& camera,
                           const CanvasSpace& space) {
    const Vec3 pixels = Core::UiExtensions::GetPositionByCanvas(worldPoint, rect, camera);
    if (!space.HasRoot) return {pixels.x, pixels.y};
    // With a scale of 2 and an origin of (100, 0), pixel (300, 50) becomes (100, 25).
    return (Vec2{pixels.x, pixels.y} - space.Origin) / space.Scale;
}

// The inverse of CanvasPoint's last step. It returns the position SetScreenPosition reports,
// converted back to canvas units, which may differ slightly from the one asked for.
Vec2 Joystick::PlaceAt(Platform::UiRect& rect, Vec2 canvasPoint, const CanvasSpace& space) {
    const Vec2 pixels = rect.SetScreenPosition(space.HasRoot ? canvasPoint * space.Scale + space.Origin : canvasPoint);
    return space.HasRoot ? (pixels - space.Origin) / space.Scale : pixels;
}

void Joystick::TouchHold(const Core::TouchData&) {
    // A forced joystick works even while joysticks are not allowed; TouchReleased ends the force.
    if (!_isForceEnable && !AllowJoystick::IsAllowed) return;
    Platform::UiRect* visual = _visual.Get();
    Platform::UiRect* handler = _handler.Get();
    const Platform::Camera* camera = ViewCamera();
    if (!visual || !handler || !camera) return;
    _isActive = true;
    const Vec3 p = GetTouchPosition(*camera);
    // Only a new touch sets the centre. Later hold events of the same touch measure against it, so
    // the base stays put while the knob moves.
    if (!visual->GetObject().ActiveSelf()) {
        const CanvasSpace visualSpace = SpaceOf(*visual);
        _firstTouchPosition = CanvasPoint(p, *visual, *camera, visualSpace);
        visual->GetObject().SetActive(true);
        (void)PlaceAt(*visual, _firstTouchPosition, visualSpace);
    }
    // The knob's space is worked out separately, as its rect need not share the visual's root
    // canvas.
    const CanvasSpace space = SpaceOf(*handler);
    const Vec2 k = CanvasPoint(p, *handler, *camera, space);
    // Read back from where the knob now is, so the value always matches what the player sees.
    const Vec2 knob = PlaceAt(
        *handler, Core::Vector2Extensions::ClampInsideCircle(k, Vec3{_firstTouchPosition, 0}, _clampRadius), space);
    // With a radius of 100, a knob 50 to the right of the centre gives (0.5, 0); a finger 300 away
    // is held on the circle and gives length 1. A radius of zero gives no steering instead of a
    // division by zero.
    _inputValue = _clampRadius > 0.f ? (knob - _firstTouchPosition) / _clampRadius : Vec2{0, 0};
    // Rounding in the placement may leave the value a hair over 1 on the circle.
    if (const float length = Platform::Length(_inputValue); length > 1.f) _inputValue /= length;
}

// Hiding the visual is what lets the next touch choose a new centre; zeroing the value stops touch
// steering at once.
void Joystick::TouchReleased(const Core::TouchData&) {
    if (Platform::UiRect* visual = _visual.Get()) visual->GetObject().SetActive(false);
    _isActive = false;
    _isForceEnable = false;
    _inputValue = {0, 0};
}

}  // namespace Crushline
