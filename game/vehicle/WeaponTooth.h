// WeaponTooth: one spike of the roller. Its visuals are lengthened along their local Y axis as the
// spike-size upgrade grows.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <optional>
#include <vector>

namespace Crushline {

class WeaponTooth : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Sets every visual's local scale to the first visual's scale at the first call plus
    /// (0, additionalSize, 0).
    void SetSize(float additionalSize);

private:
    std::vector<Platform::Ref<Platform::SceneObject>> _visuals;
    std::optional<Platform::Vec3> _startSize;
};

}  // namespace Crushline
