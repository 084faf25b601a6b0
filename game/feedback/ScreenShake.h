// ScreenShake: a small shake of the main camera for hits that should be felt, such as a zombie
// crushed or a TNT blast. Each kick adds "trauma" (0..1) that fades over about half a second; the
// camera is moved and turned by smooth noise scaled by the trauma squared, so single kills give a
// light nudge and only a blast or a crowd crushed at once reads as a real shake. The offset is
// put on after everything has moved the camera this frame and taken off again before the next
// one, so the camera never drifts. Runs on game time: a paused game does not shake.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Platform {
class Transform;
}

namespace Crushline {

class ScreenShake : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_maxOffset", &ScreenShake::_maxOffset)
            .Field("_maxAngle", &ScreenShake::_maxAngle)
            .Field("_decayPerSecond", &ScreenShake::_decayPerSecond)
            .Field("_frequency", &ScreenShake::_frequency);
    }

    /// The kick of one zombie crushed, and of a TNT blast.
    static constexpr float KillKick = 0.3f;
    static constexpr float BlastKick = 0.9f;

    /// The live instance, or null.
    [[nodiscard]] static ScreenShake* Instance();
    /// Adds trauma through the live instance; nothing without one.
    static void Kick(float amount);

    /// Adds trauma (clamped to 0..1 in total).
    void AddTrauma(float amount);
    [[nodiscard]] float Trauma() const { return _trauma; }
    /// The offset put on the camera this frame (local position, metres).
    [[nodiscard]] Platform::Vec3 AppliedOffset() const { return _appliedOffset; }

    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void TakeOff();

    float _maxOffset = 0.3f;
    float _maxAngle = 1.2f;
    float _decayPerSecond = 1.8f;
    float _frequency = 18.f;
    float _trauma = 0.f;
    float _time = 0.f;
    Platform::Ref<Platform::SceneObject> _camera;
    Platform::Vec3 _appliedOffset{0.f};
    Platform::Vec3 _appliedAngles{0.f};
    Platform::Vec3 _basePosition{0.f};
    Platform::Quat _baseRotation{1, 0, 0, 0};
    Platform::Vec3 _shakenPosition{0.f};
    Platform::Quat _shakenRotation{1, 0, 0, 0};
    bool _isDuplicate = false;
};

}  // namespace Crushline
