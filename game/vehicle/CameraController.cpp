/*
 * Eases a follow point towards the target's position plus a shift on the ground plane taken from
 * the joystick, one physics step at a time. OnStart looks up the joystick, listens for level
 * changes and builds the animator controller; OnDestroy ends the level subscription. OnPhysicsStep
 * works out the wanted position and SmoothDamp moves the point, while _moveVelocity carries the
 * spring's speed from one step to the next. View changes take a separate path, from SetCameraState
 * to an animator trigger.
 */
#include "game/vehicle/CameraController.h"

#include "core/math/Vector2Extensions.h"
#include "game/vehicle/GameplayJoystick.h"
#include "game/vehicle/Joystick.h"
#include "game/world/WorldManager.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::CameraController);

namespace Crushline {

void CameraController::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_target", &CameraController::_target)
        .Field("_cameraFollowPoint", &CameraController::_cameraFollowPoint)
        .Field("_cameraMovementSideShiftMultiplier", &CameraController::_cameraMovementSideShiftMultiplier)
        .Field("_smoothTimeMovement", &CameraController::_smoothTimeMovement)
        .Field("_cameraStateAnimator", &CameraController::_cameraStateAnimator);
}

void CameraController::EditorSetup(Platform::SceneObject& target, Platform::SceneObject& followPoint,
                                   Joystick* joystick) {
    _target = target;
    _cameraFollowPoint = followPoint;
    _joystick = joystick;
}

void CameraController::OnStart() {
    if (!_joystick) _joystick = FindGameplayJoystick();
    if (WorldManager* world = WorldManager::Instance()) {
        world->OnChangedLevel.Subscribe(this, &CameraController::ChangedLevel);
        _isLevelSubscribed = true;
    }
    _cameraStateController = std::make_unique<Core::AnimatorController>(_cameraStateAnimator);
    _cameraStateController->AddController<CameraState>(Core::AnimatorParamType::Trigger);
    _camera = Platform::Camera::Main();
}

// The flag tells whether OnStart subscribed at all; the manager is looked up again because it may
// be gone by now.
void CameraController::OnDestroy() {
    if (!_isLevelSubscribed) return;
    if (WorldManager* world = WorldManager::Instance())
        world->OnChangedLevel.Unsubscribe(this, &CameraController::ChangedLevel);
}

void CameraController::ChangedLevel() {
    if (Platform::SceneObject* point = _cameraFollowPoint.Get()) point->GetTransform().SetPosition(Platform::Vec3{0.f});
}

// Before OnStart there is no animator controller, so the state is only recorded and no trigger is
// set.
void CameraController::SetCameraState(CameraState state) {
    _state = state;
    if (_cameraStateController) _cameraStateController->SetTrigger(state, true);
}

void CameraController::OnPhysicsStep() {
    Platform::SceneObject* target = _target.Get();
    Platform::SceneObject* point = _cameraFollowPoint.Get();
    if (!target || !point) return;
    const Joystick* joystick = _joystick.Get();
    // Without a joystick the shift is zero and the point eases onto the target itself.
    const Platform::Vec2 input = joystick ? joystick->InputValue() : Platform::Vec2{0.f};
    const Platform::Vec3 desired =
        target->GetTransform().Position() +
        Core::Vector2Extensions::ConvertToVector3XZ(input) * _cameraMovementSideShiftMultiplier;
    const float step = Platform::Time::DeltaTime();
    Platform::Transform& t = point->GetTransform();
    // The smooth time scales with the step, so omega * deltaTime in SmoothDamp is 2 /
    // _smoothTimeMovement, 4 at the default 0.5, as long as the lower limit there does not apply.
    t.SetPosition(SmoothDamp(t.Position(), desired, _moveVelocity, step * _smoothTimeMovement, step));
}

Platform::Vec3 CameraController::SmoothDamp(Platform::Vec3 current, Platform::Vec3 target, Platform::Vec3& velocity,
                                            float smoothTime, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) by a polynomial. For x = 4 it gives 1 / 27.72, about 0.036; from rest,
    // (1 + 4) * 0.036 or about 18 percent of the gap is then left after the step.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Platform::Vec3 change = current - target;
    const Platform::Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Platform::Vec3 output = target + (change + temp) * decay;
    // Never overshoot the target.
    if (Platform::Dot(target - current, output - target) > 0.f) {
        output = target;
        velocity = Platform::Vec3{0.f};
    }
    return output;
}

}  // namespace Crushline
