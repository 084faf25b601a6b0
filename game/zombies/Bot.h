// Bot: the zombie behaviour seen from the vehicle. The detectors of the car find it on a collider's
// object; the roller knocks it over and slows the car by it; the near-car box tells it when the car
// is close. The zombie's own life (chasing, damage, death) is added by the zombie behaviour.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <optional>

namespace Crushline {

class Bot : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// False once the zombie has died; written only by the zombie.
    bool IsLive = true;
    /// True for a short time after a hit; written only by the zombie.
    bool IsInvulnerability = false;

    /// Knocks the zombie over, adding `velocity` (m/s, mass ignored) to its body when given.
    virtual void Push(std::optional<Platform::Vec3> velocity);
    /// Marks the zombie as near the vehicle (or no longer).
    virtual void SetNearPlayer(bool isNear);
    /// How much this zombie lowers the car's speed factor while caught by a roller of this break
    /// strength; 0 until the zombie behaviour supplies its data.
    [[nodiscard]] virtual float GetSlowDownMultiplierByResist(float breakReasist) const;

    /// The last value given to SetNearPlayer.
    [[nodiscard]] bool IsNearPlayer() const { return _isNearPlayer; }

protected:
    bool _isNearPlayer = false;
};

}  // namespace Crushline
