// CameraController: moves the point the camera rig follows. It keeps the point on the vehicle,
// shifted along the joystick's push so the player sees more of the ground ahead, and eases it there
// with a critically damped spring. It also switches the rig between the gameplay and the upgrade
// view by a trigger of the rig's animation state machine.
#pragma once

#include "game/vehicle/CameraState.h"
#include "game/zombies/AnimatorController.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/render/Camera.h"

#include <memory>

namespace Crushline {

class Joystick;

class CameraController : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Sets the trigger named after `state` on the rig's state machine.
    void SetCameraState(CameraState state);
    /// The view last asked for (the rig may still be blending into it); the gameplay view at first.
    [[nodiscard]] CameraState State() const { return _state; }
    /// What the rig follows: the vehicle.
    [[nodiscard]] Platform::SceneObject* Target() const { return _target.Get(); }
    /// The main camera, found at start.
    [[nodiscard]] Platform::Camera* Camera() const { return _camera.Get(); }
    [[nodiscard]] Platform::SceneObject* CameraFollowPoint() const { return _cameraFollowPoint.Get(); }

    /// One step of a critically damped spring from `current` towards `target`, keeping `velocity`
    /// between calls; `smoothTime` is about the time to close the gap, `deltaTime` this step's length.
    [[nodiscard]] static Platform::Vec3 SmoothDamp(Platform::Vec3 current, Platform::Vec3 target,
                                                   Platform::Vec3& velocity, float smoothTime, float deltaTime);

    /// Authoring and tests.
    void EditorSetup(Platform::SceneObject& target, Platform::SceneObject& followPoint, Joystick* joystick);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void ChangedLevel();

    Platform::Ref<Platform::SceneObject> _target;
    Platform::Ref<Platform::SceneObject> _cameraFollowPoint;
    float _cameraMovementSideShiftMultiplier = 2.f;
    float _smoothTimeMovement = 0.5f;
    Platform::Ref<Platform::Animator> _cameraStateAnimator;
    Platform::Ref<Platform::Camera> _camera;
    Platform::Ref<Joystick> _joystick;
    Platform::Vec3 _moveVelocity{0.f};
    std::unique_ptr<Core::AnimatorController> _cameraStateController;
    bool _isLevelSubscribed = false;
    CameraState _state = CameraState::GameplayView;
};

}  // namespace Crushline
