// TrackWheels: caterpillar tracks drawn as a few frames each; while the car drives the frames are
// cycled at a fixed rate, whatever the speed.
#pragma once

#include "game/vehicle/IWheels.h"
#include "game/vehicle/TrackWheelModelsData.h"
#include "platform/object/Component.h"
#include "platform/render/TrailRenderer.h"

#include <vector>

namespace Crushline {

class TrackWheels : public Platform::Component, public IWheels {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// With no trails authored: collects the children's trails and resets every track's frames.
    void Init() override;
    /// Advances the frame timer by the step length times `_changeModelsMultiplier`; past 1 every
    /// track shows its next frame. `speed` is not used.
    void Rotate(float speed) override;
    void ClearTrails() override;
    void SetSelection(bool isSelected) override;

    [[nodiscard]] const std::vector<TrackWheelModelsData>& ModelsDatas() const { return _modelsDatas; }

private:
    std::vector<TrackWheelModelsData> _modelsDatas;
    float _changeModelsMultiplier = 1.f;
    std::vector<Platform::Ref<Platform::TrailRenderer>> _trails;
    float _timerChangeModel = 0.f;
};

}  // namespace Crushline
