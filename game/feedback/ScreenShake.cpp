/*
 * Shakes the main camera by an amount that grows with the stored trauma, which kicks raise and
 * time lowers. OnAfterFrame first takes off the previous offset, then fades the trauma, and only
 * then records the camera's pose and puts a new offset on it. The order matters: recording a pose
 * that still held the old offset would let the offsets add up.
 */
#include "game/feedback/ScreenShake.h"

#include "core/runtime/boot/SingleInstance.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::ScreenShake);

namespace Crushline {
namespace {

using Instances = Core::SingleInstance<ScreenShake>;

// Smooth noise in -1..1: three incommensurate sines, a different phase per axis.
float Wobble(float t, float phase) {
    // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the sum within -1..1 and so the shake
    // within its maximum on each axis.
    return (std::sin(t * 1.0f + phase) * 0.5f + std::sin(t * 2.31f + phase * 1.7f) * 0.3f +
            std::sin(t * 4.13f + phase * 2.9f) * 0.2f);
}

}  // namespace

ScreenShake* ScreenShake::Instance() {
    return Instances::Get();
}

void ScreenShake::Kick(float amount) {
    if (ScreenShake* shake = Instance()) shake->AddTrauma(amount);
}

void ScreenShake::AddTrauma(float amount) {
    _trauma = std::clamp(_trauma + amount, 0.f, 1.f);
}

void ScreenShake::OnCreate() {
    _isDuplicate = !Instances::Claim(*this, false);
}

void ScreenShake::OnDestroy() {
    if (_isDuplicate) return;
    TakeOff();
    Instances::Release(*this);
}

void ScreenShake::TakeOff() {
    Platform::SceneObject* camera = _camera.Get();
    if (!camera) return;
    Platform::Transform& t = camera->GetTransform();
    // Only an offset that nothing has overwritten since is taken off (an animated camera is posed
    // afresh every frame, a free one keeps what was put on).
    if (t.LocalPosition() == _shakenPosition) t.SetLocalPosition(_basePosition);
    if (t.LocalRotation() == _shakenRotation) t.SetLocalRotation(_baseRotation);
    _appliedOffset = Platform::Vec3{0.f};
    _appliedAngles = Platform::Vec3{0.f};
    _camera = nullptr;
}

void ScreenShake::OnAfterFrame() {
    if (_isDuplicate) return;
    TakeOff();
    const float dt = Platform::Time::DeltaTime();
    _trauma = std::max(0.f, _trauma - _decayPerSecond * dt);
    if (_trauma <= 0.f) return;
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return;
    _time += dt * _frequency;
    // Squaring sets small hits well below large ones: a trauma of 0.3 gives 0.09 and one of 0.9
    // gives 0.81, nine times the movement.
    const float k = _trauma * _trauma;
    _appliedOffset = Platform::Vec3(Wobble(_time, 0.f), Wobble(_time, 2.1f), 0.f) * (_maxOffset * k);
    _appliedAngles =
        Platform::Vec3(Wobble(_time, 4.2f), Wobble(_time, 5.3f), Wobble(_time, 6.4f) * 0.5f) * (_maxAngle * k);
    Platform::Transform& t = camera->GetTransform();
    _basePosition = t.LocalPosition();
    _baseRotation = t.LocalRotation();
    t.SetLocalPosition(t.LocalPosition() + _appliedOffset);
    t.SetLocalRotation(t.LocalRotation() * Platform::Rotations::Euler(_appliedAngles));
    // Read back after setting, so that TakeOff compares with what the transform itself reports and
    // not with the sum computed here.
    _shakenPosition = t.LocalPosition();
    _shakenRotation = t.LocalRotation();
    _camera = &camera->GetObject();
}

}  // namespace Crushline
