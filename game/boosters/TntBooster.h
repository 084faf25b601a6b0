// TntBooster: the explosive. Used once at pick-up: the pooled blast effect, every zombie within
// RadiusExplosion thrown up and away (harder the nearer it stands), then the booster goes.
#pragma once

#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterTntData.h"
#include "platform/math/MathTypes.h"

namespace Crushline {

class TntBooster : public BoosterBase {
public:
    static void Reflect(Platform::TypeBuilder& b) { BoosterBase::Reflect(b); }

    /// The velocity change (m/s) for a zombie at `offset` from the blast: (normalised(offset) +
    /// (0, 0.5, 0)) x lerp(force, force x 0.1, |offset| / radius), the share clamped to 0..1.
    [[nodiscard]] static Platform::Vec3 PushVelocity(Platform::Vec3 offset, float radius, float force);

    /// The blast at the booster's position, then the booster's object deactivates. Throws when the
    /// data is not TNT data or no pools service exists.
    void EnableBooster() override;
    /// Debug drawing: the blast's reach as a red sphere while gizmos are drawn.
    void OnAfterFrame() override;

private:
    [[nodiscard]] BoosterTntData& TntData() const;
};

}  // namespace Crushline
