/*
 * Makes tracks seem to run by stepping all their frame lists together from one shared timer.
 * Rotate drives that timer, so the frames stand still while it is not called.
 */
#include "game/vehicle/TrackWheels.h"

#include "game/vehicle/WheelTrails.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::TrackWheels);

namespace Crushline {

void TrackWheels::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_modelsDatas", &TrackWheels::_modelsDatas)
        .Field("_changeModelsMultiplier", &TrackWheels::_changeModelsMultiplier)
        .Field("_trails", &TrackWheels::_trails);
}

void TrackWheels::Init() {
    if (!_trails.empty()) return;
    _trails = WheelTrails::Collect(GetObject());
    for (TrackWheelModelsData& data : _modelsDatas) data.Reset();
}

void TrackWheels::Rotate(float) {
    // With a step of 0.02 s and a multiplier of 15 each call adds 0.3, so the fourth reaches 1.2
    // and changes the frame.
    _timerChangeModel += Platform::Time::DeltaTime() * _changeModelsMultiplier;
    if (_timerChangeModel <= 1.f) return;
    for (TrackWheelModelsData& data : _modelsDatas) data.NextModel();
    // The excess over 1 is dropped, so at most one frame passes per call.
    _timerChangeModel = 0.f;
}

void TrackWheels::ClearTrails() {
    WheelTrails::Clear(_trails);
}

void TrackWheels::SetSelection(bool isSelected) {
    GetObject().SetActive(isSelected);
}

}  // namespace Crushline
