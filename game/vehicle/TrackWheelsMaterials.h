// TrackWheelsMaterials: caterpillar tracks whose texture scrolls along the track as the car drives,
// by the distance driven.
#pragma once

#include "game/vehicle/IWheels.h"
#include "platform/object/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <vector>

namespace Crushline {

class TrackWheelsMaterials : public Platform::Component, public IWheels {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Collects the children's trails when none are authored.
    void Init() override;
    /// Moves the offset by step length × speed × `_offsetMultiplier` (one 1 taken off when it passes
    /// 1) and sets it on "_MainTex" and "_BumpMap" of every track renderer's own material.
    void Rotate(float speed) override;
    void ClearTrails() override;
    void SetSelection(bool isSelected) override;

    [[nodiscard]] float OffsetValue() const { return _offsetValue; }

private:
    std::vector<Platform::Ref<Platform::MeshRenderer>> _renderers;
    float _offsetMultiplier = 1.f;
    std::vector<Platform::Ref<Platform::TrailRenderer>> _trails;
    float _offsetValue = 0.f;
};

}  // namespace Crushline
