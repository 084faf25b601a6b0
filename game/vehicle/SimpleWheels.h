// SimpleWheels: a wheel set of round wheels that turn about one local axis as the car drives.
#pragma once

#include "game/vehicle/IWheels.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/render/TrailRenderer.h"

#include <vector>

namespace Crushline {

class SimpleWheels : public Platform::Component, public IWheels {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Collects the children's trails when none are authored.
    void Init() override;
    /// Turns every wheel about its own local `_rotationDiraction` by `speed` radians.
    void Rotate(float speed) override;
    void ClearTrails() override;
    void SetSelection(bool isSelected) override;

private:
    Platform::Vec3 _rotationDiraction{1.f, 0.f, 0.f};
    std::vector<Platform::Ref<Platform::SceneObject>> _wheels;
    std::vector<Platform::Ref<Platform::TrailRenderer>> _trails;
};

}  // namespace Crushline
