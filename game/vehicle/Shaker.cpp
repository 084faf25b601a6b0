/*
 * Rocks an object around its resting rotation by running a time value back and forth along a
 * curve. OnStart stores the resting angles, and each physics step sets the rotation from them.
 * SetShaking fades the strength in or out through a tween, while the additional speed and
 * intensity add to the authored ones.
 */
#include "game/vehicle/Shaker.h"

#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

PLATFORM_REGISTER_TYPE(Crushline::Shaker);

namespace Crushline {

void Shaker::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_shakingCurve", &Shaker::_shakingCurve)
        .Field("_shakeIntensivity", &Shaker::_shakeIntensivity)
        .Field("_speed", &Shaker::_speed)
        .Field("_shakeVelocity", &Shaker::_shakeVelocity);
}

void Shaker::OnStart() {
    _startLocalRotation = GetTransform().LocalEulerAngles();
}

void Shaker::OnPhysicsStep() {
    const float t =
        _evaluateTime + Platform::Time::DeltaTime() * static_cast<float>(_evaluateSide) * (_speed + _additionalSpeed);
    _evaluateTime = t;
    // The direction is tested along with the limit, so a value still outside after turning back
    // does not flip again. With steps of 0.02, 0.99 goes to 1.01, turns, and returns to 0.99.
    if ((_evaluateSide >= 1 && t > 1.f) || (_evaluateSide <= -1 && t < 0.f)) _evaluateSide = -_evaluateSide;
    const float m = _enableMiltiplier * _shakingCurve.Evaluate(t) * (_shakeIntensivity + _additionalIntensivity);
    // Built from the stored angles rather than the current ones, so offsets never accumulate and a
    // multiplier of 0 restores the resting pose.
    GetTransform().SetLocalEulerAngles(_startLocalRotation + _shakeVelocity * m);
}

Shaker& Shaker::SetShaking(bool isShaking) {
    // The old fade is stopped first, or two tweens would write the same multiplier. The new one
    // starts from the current value, so reversing halfway causes no jump.
    _enableMiltiplierTween.Kill();
    _enableMiltiplierTween = Platform::Tweens::Float(_enableMiltiplier, isShaking ? 1.f : 0.f, 0.3f,
                                                     [self = Platform::Ref<Shaker>(this)](float value) {
                                                         if (Shaker* s = self.Get()) s->_enableMiltiplier = value;
                                                     })
                                 .SetEase(Platform::Ease::Linear);
    return *this;
}

// Replaces the previous extra speed instead of adding to it; returning the shaker lets calls be
// chained.
Shaker& Shaker::SetAdditionalSpeed(float speed) {
    _additionalSpeed = speed;
    return *this;
}

Shaker& Shaker::SetAdditionalIntensivity(float intensivity) {
    _additionalIntensivity = intensivity;
    return *this;
}

void Shaker::OnDestroy() {
    _enableMiltiplierTween.Kill();
}

}  // namespace Crushline
