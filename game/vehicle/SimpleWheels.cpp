/*
 * Spins a set of wheel objects by adding a small turn to each on every Rotate call, and leaves
 * finding and clearing trails to WheelTrails. Init fills the list that ClearTrails works through,
 * so it comes first unless trails were authored.
 */
#include "game/vehicle/SimpleWheels.h"

#include "game/vehicle/WheelTrails.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::SimpleWheels);

namespace Crushline {

void SimpleWheels::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_rotationDiraction", &SimpleWheels::_rotationDiraction)
        .Field("_wheels", &SimpleWheels::_wheels)
        .Field("_trails", &SimpleWheels::_trails);
}

void SimpleWheels::Init() {
    if (_trails.empty()) _trails = WheelTrails::Collect(GetObject());
}

void SimpleWheels::Rotate(float speed) {
    // The angle is applied whole on each call, with no step length here, so the caller passes the
    // turn for one step.
    const Platform::Quat turn = Platform::Rotations::AngleAxis(Platform::Degrees(speed), _rotationDiraction);
    for (const auto& wheel : _wheels) {
        Platform::SceneObject* w = wheel.Get();
        if (!w) continue;
        Platform::Transform& t = w->GetTransform();
        // Multiplying on the right turns the wheel about its own axis, whatever way it already
        // points.
        t.SetLocalRotation(t.LocalRotation() * turn);
    }
}

void SimpleWheels::ClearTrails() {
    WheelTrails::Clear(_trails);
}

void SimpleWheels::SetSelection(bool isSelected) {
    GetObject().SetActive(isSelected);
}

}  // namespace Crushline
