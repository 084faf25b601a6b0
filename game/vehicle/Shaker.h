// Shaker: rocks the vehicle body about its start rotation along an authored profile while the
// player touches the screen; the car adds rate and amplitude while zombies load the roller. The
// rocking fades in and out over 0.3 s.
#pragma once

#include "platform/math/Curve.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/tween/Tween.h"

namespace Crushline {

class Shaker : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Fades the rocking in (true) or out from where it stands now, cancelling a running fade.
    Shaker& SetShaking(bool isShaking);
    /// Extra rate of the profile's time, per second.
    Shaker& SetAdditionalSpeed(float speed);
    /// Extra amplitude in degrees.
    Shaker& SetAdditionalIntensivity(float intensivity);

    /// 0 (still) to 1 (rocking).
    [[nodiscard]] float EnableMultiplier() const { return _enableMiltiplier; }
    [[nodiscard]] float AdditionalSpeed() const { return _additionalSpeed; }
    [[nodiscard]] float AdditionalIntensivity() const { return _additionalIntensivity; }

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    Platform::Curve _shakingCurve{
        {{0.f, -1.f, Platform::CurveTangent::Linear}, {1.f, 1.f, Platform::CurveTangent::Linear}}};
    float _shakeIntensivity = 1.f;
    float _speed = 2.f;
    Platform::Vec3 _shakeVelocity{0.f, 0.f, 1.f};
    Platform::Vec3 _startLocalRotation{0.f};
    float _evaluateTime = 0.f;
    int _evaluateSide = 1;
    float _enableMiltiplier = 0.f;
    float _additionalSpeed = 0.f;
    float _additionalIntensivity = 0.f;
    Platform::Tween _enableMiltiplierTween;
};

}  // namespace Crushline
